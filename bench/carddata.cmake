korv_add_bench(carddata_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/CardDataBench.cpp LIBS korv_model)
