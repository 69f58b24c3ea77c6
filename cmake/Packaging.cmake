# `cmake --build BUILD --target package` makes the Debian package: the three programs in
# /usr/bin, the help pages and the published reference tables in /usr/share/vantrel (where an
# installed program finds what its program folder does not hold), a menu entry and its icon.
# Build it from a Release build; the library dependencies are read from the programs themselves.
include(GNUInstallDirs)
install(TARGETS vantrel vantrel-cli vantrel-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/HelpHTML DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/calibration/dcc_schema/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel/dcc)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/thermometry/reference_data/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrel/reference-data)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vantrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/vantrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "Brenlow")
set(CPACK_PACKAGE_CONTACT "Brenlow Vantrel <vantrel@brenlow.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "temperature-calibration program for serial instruments")
set(CPACK_PACKAGE_DESCRIPTION "Reads reference thermometers, bridges, readouts and temperature sources over\n\
serial ports, logs them with a trend graph and runs automated calibration tests.\n\
Includes vantrel-cli (the engines without windows) and vantrel-sim (simulated instruments).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vantrel_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The lab's record opens its database through the toolkit's drivers, which are loaded at run time
# and so are not found by the library scan: SQLite is the default record, PostgreSQL a lab server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql")
include(CPack)
