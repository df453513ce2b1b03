# The installed layout is the built tree's: <prefix>/lib/libqvt.so finds its
# resources in <prefix>/res/, so the folders are fixed rather than taken from
# GNUInstallDirs (whose multiarch lib folder would separate them).
#
# The build tree is a prefix of the same shape: lib/pkgconfig/qvt.pc,
# lib/cmake/qvt/ (its targets name the built library) and include/qvt.h, so
# that PKG_CONFIG_PATH=<build>/lib/pkgconfig and -DCMAKE_PREFIX_PATH=<build>
# work before anything is installed.
include(CMakePackageConfigHelpers)

set(QVT_INSTALL_CMAKEDIR lib/cmake/qvt)
set(QVT_BUILD_CMAKEDIR ${CMAKE_BINARY_DIR}/${QVT_INSTALL_CMAKEDIR})

# Files an earlier layout put at the top of the build tree, where find_package
# would still find them first.
file(REMOVE ${CMAKE_BINARY_DIR}/qvt.pc ${CMAKE_BINARY_DIR}/qvtConfig.cmake
  ${CMAKE_BINARY_DIR}/qvtConfigVersion.cmake)

install(TARGETS qvt EXPORT qvtTargets
  LIBRARY DESTINATION lib)
install(TARGETS qvt_submit LIBRARY DESTINATION lib)
install(FILES ${CMAKE_SOURCE_DIR}/qvt/include/qvt.h DESTINATION include)
configure_file(${CMAKE_SOURCE_DIR}/qvt/include/qvt.h ${CMAKE_BINARY_DIR}/include/qvt/qvt.h COPYONLY)
install(DIRECTORY ${CMAKE_BINARY_DIR}/res/ DESTINATION res)

# pkg-config: the prefix is found from the file's own place, so the same file
# serves the build tree and any install prefix (cmake --install --prefix),
# also once moved.
configure_file(${CMAKE_SOURCE_DIR}/cmake/qvt.pc.in ${CMAKE_BINARY_DIR}/lib/pkgconfig/qvt.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/lib/pkgconfig/qvt.pc DESTINATION lib/pkgconfig)

# CMake package: find_package(qvt) gives the imported target qvt::qvt. The
# config file only includes the targets beside it, so one file serves both.
install(EXPORT qvtTargets NAMESPACE qvt:: DESTINATION ${QVT_INSTALL_CMAKEDIR})
export(EXPORT qvtTargets NAMESPACE qvt:: FILE ${QVT_BUILD_CMAKEDIR}/qvtTargets.cmake)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/qvtConfig.cmake.in
  ${QVT_BUILD_CMAKEDIR}/qvtConfig.cmake INSTALL_DESTINATION ${QVT_INSTALL_CMAKEDIR})
write_basic_package_version_file(${QVT_BUILD_CMAKEDIR}/qvtConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${QVT_BUILD_CMAKEDIR}/qvtConfig.cmake ${QVT_BUILD_CMAKEDIR}/qvtConfigVersion.cmake
  DESTINATION ${QVT_INSTALL_CMAKEDIR})
