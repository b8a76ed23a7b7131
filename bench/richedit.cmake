korv_add_bench(richedit_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/RichEditBench.cpp LIBS korv_editors)
