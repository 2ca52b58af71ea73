# What `cmake --install` puts where (GNUInstallDirs under CMAKE_INSTALL_PREFIX):
#   bin/glyphwell                                   the game
#   share/glyphwell/assets/                         its fonts, levels, configuration, sounds, icons
#   share/applications/com.quenlit.glyphwell.desktop  the desktop entry
#   share/icons/hicolor/NxN/apps/glyphwell.png       the icon at every drawn size
# The game finds its assets from its own folder (glw/BuildSettings.h kAssetsFromExecutable).
install(TARGETS glyphwell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${GLW_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/glyphwell/assets)
configure_file(${CMAKE_SOURCE_DIR}/cmake/desktop/glyphwell.desktop.in
               ${CMAKE_BINARY_DIR}/generated/${GLW_PACKAGE_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/${GLW_PACKAGE_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(_size 512 256 128 64 48 32)
  install(FILES ${GLW_ASSETS_DIR}/icons/glyphwell-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME glyphwell.png)
endforeach()
