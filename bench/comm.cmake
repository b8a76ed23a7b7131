# Classic and packet protocols against the simulated card over a paced 115200-baud relay.
# The simulated card is built with the tests.
if(TARGET korv_sim)
  korv_add_bench(comm_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommBench.cpp LIBS korv_comm korv_sim)
endif()
