# Installing: the three programs, the data folder (art, levels, settings and the rendered sounds),
# and the desktop entry, icon and AppStream metadata where desktops look for them.
set(QP_APP_ID org.quorrelpipkin.QuorrelPipkin)
set(QP_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/quorrel-pipkin)

foreach(app quorrel-pipkin mapserver levelpress)
  if(TARGET ${app})
    install(TARGETS ${app} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/art ${CMAKE_SOURCE_DIR}/assets/Resources ${CMAKE_SOURCE_DIR}/assets/settings
  DESTINATION ${QP_DATA_INSTALL_DIR})
if(QP_SOUNDS_OUT)
  install(DIRECTORY ${QP_SOUNDS_OUT}/ DESTINATION ${QP_DATA_INSTALL_DIR}/sounds FILES_MATCHING PATTERN "*.wav")
endif()

configure_file(${CMAKE_SOURCE_DIR}/desktop/quorrel-pipkin.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${QP_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/quorrel-pipkin.desktop.in ${CMAKE_BINARY_DIR}/desktop/${QP_APP_ID}.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${QP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${QP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The cat's face is both the desktop icon and the window icon (the game sets it from the data folder).
install(FILES ${CMAKE_SOURCE_DIR}/assets/art/cat_face_0.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${QP_APP_ID}.svg)
