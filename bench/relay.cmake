# The GPRS relay: 1 MiB from a data-centre client to a modem against a plain loopback TCP
# copy of the same frames, and the memory of 1,000 registered idle terminals.
if(TARGET korv_relay)
  korv_add_bench(relay_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/RelayBench.cpp LIBS korv_relay korv_comm)
endif()
