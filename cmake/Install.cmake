# The installed tree names no absolute path, so it can be moved as a whole. The home folder is a folder of its own,
# lib/tav. Modules and data files are installed one by one where they are made: the build's home folder also holds
# whatever running the library has left there.

install(TARGETS tavapi EXPORT Tav LIBRARY DESTINATION ${TAV_INSTALLED_HOME} INCLUDES DESTINATION include)
install(DIRECTORY include/tav DESTINATION include)
install(DIRECTORY docs examples DESTINATION share/doc/tav)
install(FILES README.md DESTINATION share/doc/tav)

# The library never refreshes its list of what the converters offer, so that of an earlier installation must go.
install(CODE "file(REMOVE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TAV_INSTALLED_HOME}/CONVLIST.TXT\")")

include(CMakePackageConfigHelpers)
write_basic_package_version_file(TavConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT Tav NAMESPACE Tav:: FILE TavConfig.cmake DESTINATION lib/cmake/Tav)
install(FILES ${PROJECT_BINARY_DIR}/TavConfigVersion.cmake DESTINATION lib/cmake/Tav)

configure_file(cmake/tav.pc.in tav.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tav.pc DESTINATION lib/pkgconfig)
