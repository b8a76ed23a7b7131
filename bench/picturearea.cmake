# A picture area of 100 GIF frames against decoding and packing the frames alone.
if(GIF_LIBRARY)
  korv_add_bench(picturearea_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureAreaBench.cpp LIBS korv_model ${GIF_LIBRARY})
endif()
