# The built-in border tiles (drawn by tools/make_border_tiles.py), compiled into
# korv_carddata as the resource "korv_border_tiles" under ":/borders/<bitmap id>.png".
file(GLOB KORV_BORDER_TILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.png)
qt_add_resources(korv_carddata korv_border_tiles
  PREFIX /borders
  BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES ${KORV_BORDER_TILES})
