# A firmware update to the simulated packet card over a paced 115200-baud relay against the
# wire time of the firmware bytes. The simulated card is built with the tests.
if(TARGET korv_sim)
  korv_add_bench(firmware_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirmwareBench.cpp LIBS korv_comm korv_sim)
endif()
