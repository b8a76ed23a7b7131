# 1 MiB of program data over UDP to a minimal answering card on the loopback, with the
# default timing, against a bare ping-pong of the same datagrams on the same loopback.
korv_add_bench(send_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SendBench.cpp LIBS korv_comm)
