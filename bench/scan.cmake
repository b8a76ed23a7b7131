# Auto-scan over the 16 modes of a group against sending the same 16 scan-mode commands back to
# back, to the simulated packet card on a pseudo-terminal.
if(TARGET korv_sim AND TARGET korv_cardsettings)
  korv_add_bench(scan_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScanBench.cpp LIBS korv_cardsettings korv_sim)
  target_compile_definitions(scan_bench PRIVATE KORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
