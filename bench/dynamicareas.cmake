# Dynamic areas: idle watchers' share of one core against the same event loop without
# watchers, and a changed source reaching the simulated card over TCP against sending the
# same bytes alone.
if(TARGET korv_sim)
  korv_add_bench(dynamicareas_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DynamicAreaBench.cpp LIBS korv_comm korv_sim)
endif()
