korv_add_bench(scrivane_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScrivaneBench.cpp LIBS scrivane)
