korv_add_bench(fontlookup_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontLookupBench.cpp LIBS korv_model)
