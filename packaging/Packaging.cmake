# The Debian package an office installs (scripts/package): the program and
# its helpers in /usr/lib/tolvane, where the program looks beside itself,
# a command in /usr/bin, the desktop entry and the icon, the man page, and
# the copyright and changelog where Debian keeps them. Help pages are built
# into the program. Dependencies come from the libraries the files link. The
# programs are stripped: their debug information stays in the build.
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

# Compressed as Debian wants them: the most, and without a time stamp.
set(TOLVANE_PACKAGE_VERSION ${PROJECT_VERSION}.${TOLVANE_BUILD_NUMBER})
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(tolvane_gzipped "")
foreach(pair "changelog|${CMAKE_BINARY_DIR}/packaging/changelog" "tolvane.1|${PROJECT_SOURCE_DIR}/packaging/tolvane.1")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${name}.gz
    COMMAND gzip -9nc ${source} > ${CMAKE_BINARY_DIR}/packaging/${name}.gz
    DEPENDS ${source} VERBATIM)
  list(APPEND tolvane_gzipped ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
endforeach()
add_custom_target(tolvane-package-docs ALL DEPENDS ${tolvane_gzipped})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION share/doc/tolvane)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tolvane.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${TOLVANE_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "Tolvane")
set(CPACK_PACKAGE_CONTACT "Tolvane Support <support@tolvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "addressed envelopes for tax and accounting offices")
# The long description; CPack puts the summary before it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tolvane prints addressed envelopes (return address, mailing address,
tagline, logo, POSTNET barcode) on the envelope sizes an office defines for
each printer, keeps an address database that the office's workstations
share in one folder, reads client addresses from the Drake tax software and
checks addresses with the USPS address service.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the Qt platform and picture plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, cups-client")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine64")
include(CPack)
