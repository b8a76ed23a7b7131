korv_add_bench(editors_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/EditorsBench.cpp LIBS korv_pages korv_editors)
