# KWin lets a program take screenshots (org.kde.KWin.ScreenShot2) and send
# input (org_kde_kwin_fake_input) only when an installed desktop entry whose
# Exec is the program's own file asks for them. One hidden entry for each
# program that plays, naming the installed file: the absolute path is known
# only when installing (`cmake --install --prefix P` and the package, prefix
# /usr, may each use another prefix than the one configured).
foreach(entry org.tallowin.Tallowin.KWin org.tallowin.TallowinPlay)
  set(kwin_entry ${CMAKE_BINARY_DIR}/packaging/kwin/${entry}.desktop)
  install(CODE "
    set(bindir \"${CMAKE_INSTALL_BINDIR}\")
    if(NOT IS_ABSOLUTE \"\${bindir}\")
      set(bindir \"\${CMAKE_INSTALL_PREFIX}/\${bindir}\")
    endif()
    configure_file(\"${CMAKE_CURRENT_LIST_DIR}/${entry}.desktop.in\" \"${kwin_entry}\" @ONLY)
  ")
  install(FILES ${kwin_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()
