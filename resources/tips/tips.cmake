# The tips of the day. tips.txt (Simplified Chinese) is built into korv_shell as
# ":/tips/tips.txt" and shipped as share/korvelantis/tips.txt; <language file base>.txt of
# the other languages are shipped as share/korvelantis/Language/<base>.tips.txt. In the build
# tree they are put in the same places under build/share/korvelantis.
qt_add_resources(korv_shell korv_tips
  PREFIX /tips
  BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES ${CMAKE_CURRENT_LIST_DIR}/tips.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tips.txt ${PROJECT_BINARY_DIR}/share/korvelantis/tips.txt COPYONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tips.txt DESTINATION share/korvelantis
  PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
file(GLOB KORV_TIPS_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
foreach(f ${KORV_TIPS_FILES})
  get_filename_component(base ${f} NAME_WE)
  if(NOT base STREQUAL "tips")
    configure_file(${f} ${PROJECT_BINARY_DIR}/share/korvelantis/Language/${base}.tips.txt COPYONLY)
    install(FILES ${f} DESTINATION share/korvelantis/Language RENAME ${base}.tips.txt
      PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
  endif()
endforeach()
