korv_add_bench(avieditor_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/AviEditorBench.cpp LIBS korv_editors kinora)
