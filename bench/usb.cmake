# The USB-drive export against writing and syncing the same bytes alone.
korv_add_bench(usb_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/UsbExportBench.cpp LIBS korv_comm korv_model)
