# The installed layout is the built tree's: <prefix>/lib/libqvt.so finds its
# resources in <prefix>/res/, so the folders are fixed rather than taken from
# GNUInstallDirs (whose multiarch lib folder would separate them).
include(CMakePackageConfigHelpers)

set(QVT_INSTALL_CMAKEDIR lib/cmake/qvt)

install(TARGETS qvt EXPORT qvtTargets
  LIBRARY DESTINATION lib)
install(FILES ${CMAKE_SOURCE_DIR}/qvt/include/qvt.h DESTINATION include)
install(DIRECTORY ${CMAKE_BINARY_DIR}/res/ DESTINATION res)

# pkg-config: the prefix is found from the file's own place, so the tree can
# be installed under any prefix (cmake --install --prefix) or moved.
configure_file(${CMAKE_SOURCE_DIR}/cmake/qvt.pc.in ${CMAKE_BINARY_DIR}/qvt.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/qvt.pc DESTINATION lib/pkgconfig)

# CMake package: find_package(qvt) gives the imported target qvt::qvt.
install(EXPORT qvtTargets NAMESPACE qvt:: DESTINATION ${QVT_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/qvtConfig.cmake.in
  ${CMAKE_BINARY_DIR}/qvtConfig.cmake INSTALL_DESTINATION ${QVT_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/qvtConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/qvtConfig.cmake ${CMAKE_BINARY_DIR}/qvtConfigVersion.cmake
  DESTINATION ${QVT_INSTALL_CMAKEDIR})
