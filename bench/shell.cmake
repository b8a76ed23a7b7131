add_executable(bench_minimal_window ${CMAKE_CURRENT_LIST_DIR}/MinimalWindowMain.cpp)
target_link_libraries(bench_minimal_window PRIVATE Qt6::Widgets)
korv_add_bench(shell_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellBench.cpp LIBS korv_shell)
target_compile_definitions(shell_bench PRIVATE KORV_PROGRAM="$<TARGET_FILE:korvelantis>"
  KORV_MINIMAL_WINDOW="$<TARGET_FILE:bench_minimal_window>"
  KORV_LANGUAGE_DIR="${PROJECT_SOURCE_DIR}/resources/Language")
add_dependencies(shell_bench korvelantis bench_minimal_window)
