# The decoder processes (tools/decode) against decoding in the program's own process.
if(TARGET korv_decode_wmf)
  korv_add_bench(decoder_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/DecoderBench.cpp
    LIBS scrivane korv_tables korv_decode_wmf korv_decode_xls)
  target_include_directories(decoder_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_dependencies(decoder_bench korvelantis-decode-wmf korvelantis-decode-xls)
endif()
