add_executable(bench_empty_window ${CMAKE_CURRENT_LIST_DIR}/EmptyWindowMain.cpp)
target_link_libraries(bench_empty_window PRIVATE Qt6::Widgets)
korv_add_bench(shell_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellBench.cpp LIBS korv_shell)
target_compile_definitions(shell_bench PRIVATE KORV_PROGRAM="$<TARGET_FILE:korvelantis>"
  KORV_EMPTY_WINDOW="$<TARGET_FILE:bench_empty_window>")
add_dependencies(shell_bench korvelantis bench_empty_window)
