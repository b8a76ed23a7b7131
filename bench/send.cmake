# 1 MiB of program data over UDP to the simulated card, with the default timing, against
# the answer-poll pauses of the packet protocol's UDP receive.
if(TARGET korv_sim)
  korv_add_bench(send_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SendBench.cpp LIBS korv_comm korv_sim)
endif()
