# Our own icons (drawn by tools/make_icons.py on a 16-pixel grid) and the program's icon,
# compiled into korv_shell as the resource "korv_icons" under ":/icons/<name>.svg".
file(GLOB KORV_ICONS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.svg)
set(KORV_APP_ICON ${CMAKE_CURRENT_LIST_DIR}/../korvelantis.svg)
set_source_files_properties(${KORV_APP_ICON} PROPERTIES QT_RESOURCE_ALIAS korvelantis.svg)
qt_add_resources(korv_shell korv_icons
  PREFIX /icons
  BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES ${KORV_ICONS} ${KORV_APP_ICON})
