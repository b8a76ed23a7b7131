korv_add_bench(model_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ModelBench.cpp LIBS korv_model)
