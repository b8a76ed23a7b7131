# Kinora: rendering and GIF encoding per frame, and our LZW stage against giflib's on the same frames.
find_library(GIF_LIBRARY gif)
if(GIF_LIBRARY)
  korv_add_bench(kinora_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/KinoraBench.cpp LIBS kinora ${GIF_LIBRARY})
  target_include_directories(kinora_bench PRIVATE ${PROJECT_SOURCE_DIR}/animation)
endif()
