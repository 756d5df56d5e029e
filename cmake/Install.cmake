# The installation: the programs a suite is made of in lib/lottipel (the host, the library, its
# sibling libraries and the print engine's templates in report/), the suite tools in bin, the
# shipped settings file in share/lottipel. A suite folder is made from there by lottipel-suite or
# lottipel-demo, which copy the programs into it. CPack makes the Debian package from the same
# installation.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /opt/lottipel CACHE PATH "Where the program is installed" FORCE)
endif()

# The programs find their libraries by name beside the host, and the system's libraries in the
# system's folders: an installed program carries no build-tree search path.
set(lp_suite_programs lottipel-host lottipel Brenix crpe32 Halvorin Plivacon)
if(TARGET CM32L6)
  list(APPEND lp_suite_programs CM32L6)
endif()
install(TARGETS ${lp_suite_programs}
  RUNTIME DESTINATION lib/lottipel
  LIBRARY DESTINATION lib/lottipel)
file(GLOB lp_installed_templates CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engines/templates/*.rpt
  ${CMAKE_SOURCE_DIR}/engines/templates/*.RPT)
install(FILES ${lp_installed_templates} DESTINATION lib/lottipel/report)
install(FILES ${CMAKE_SOURCE_DIR}/tools/shipped/plemora.ini DESTINATION share/lottipel)
install(TARGETS lottipel-suite lottipel-demo RUNTIME DESTINATION bin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lottipel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "LottiPel")
set(CPACK_PACKAGE_CONTACT "LottiPel <lottipel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Registro dei lotti di pelli grezze della conceria")
# The package installs into /opt/lottipel whatever prefix a plain "cmake --install" uses.
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/lottipel)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "lottipel_${PROJECT_VERSION}_amd64.deb")
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# What the programs link, and what they use without linking: the embedded engine the client
# library loads, the fonts of the windows and of the printed reports, Qt's Italian texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6charts6, libfbclient2, firebird3.0-server-core, libsqlite3-0, zlib1g, fonts-liberation, fonts-wine, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/tools/package/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
