korv_add_bench(designer_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesignerBench.cpp LIBS korv_designer_engine)
korv_add_bench(designer_surface_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SurfaceBench.cpp LIBS korv_designer)
korv_add_bench(designer_preview_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PreviewBench.cpp LIBS korv_designer)
