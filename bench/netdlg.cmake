# The card network configuration round trip against a plain UDP request and answer, and the
# serial card search over pseudo-terminals against the answer waits it must spend.
if(TARGET korv_sim)
  korv_add_bench(netdlg_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetDlgBench.cpp LIBS korv_comm korv_sim)
endif()
