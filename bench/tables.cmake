korv_add_bench(tables_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TablesBench.cpp
  LIBS korv_tableeditor PkgConfig::LIBZIP Qt6::Widgets)
