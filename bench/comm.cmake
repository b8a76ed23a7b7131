# Packet protocol against the simulated card over a pseudo-terminal, and the bare write.
# The simulated card is built with the tests.
if(TARGET korv_sim)
  korv_add_bench(comm_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommBench.cpp LIBS korv_comm korv_sim)
endif()
