# The Debian package an office installs (scripts/package): the program and
# its helpers in /usr/lib/tolvane, where the program looks beside itself,
# a command in /usr/bin, the desktop entry and the icon. Help pages are built
# into the program. Dependencies come from the libraries the files link.
include(GNUInstallDirs)
set(tolvane_libdir lib/tolvane)
install(TARGETS tolvane tolvane-metafile RUNTIME DESTINATION ${tolvane_libdir})
if(TARGET tolvane-drkenc)
  install(FILES ${CMAKE_BINARY_DIR}/src/tolvane-drkenc-x86.exe ${CMAKE_BINARY_DIR}/src/tolvane-drkenc-x64.exe
    DESTINATION ${tolvane_libdir} OPTIONAL)
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ../${tolvane_libdir}/tolvane ${CMAKE_BINARY_DIR}/packaging/tolvane SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tolvane DESTINATION bin)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tolvane.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/images/tolvane.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.${TOLVANE_BUILD_NUMBER})
set(CPACK_PACKAGE_VENDOR "Tolvane")
set(CPACK_PACKAGE_CONTACT "support@tolvane.example")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Addressed envelopes for tax and accounting offices")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the Qt platform and picture plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, cups-client")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine64")
include(CPack)
