# 1 MiB of program data over UDP to the simulated card, with the default timing, against
# a plain UDP ping-pong of the same exchanges between two loopback sockets.
if(TARGET korv_sim)
  korv_add_bench(send_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SendBench.cpp LIBS korv_comm korv_sim)
endif()
