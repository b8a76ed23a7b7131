korv_add_bench(clockareas_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ClockAreaBench.cpp LIBS korv_model)
