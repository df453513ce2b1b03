# The install layout follows GNUInstallDirs: the library in <libdir>, the
# submission module in <libdir>/qvt/, the header in <includedir>/qvt/, the
# resources in <datadir>/qvt/, where the library finds them from its own
# folder (qvt/Init.cpp). The build tree keeps lib/, include/qvt/ and res/,
# where the library finds res/ beside its folder, as it does in a copy of
# such a tree.
#
# The build tree is a prefix of that shape: lib/pkgconfig/qvt.pc,
# lib/cmake/qvt/ (its targets name the built library) and include/qvt/qvt.h,
# so that PKG_CONFIG_PATH=<build>/lib/pkgconfig and -DCMAKE_PREFIX_PATH=<build>
# work before anything is installed.
include(CMakePackageConfigHelpers)

set(QVT_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/qvt)
set(QVT_BUILD_CMAKEDIR ${CMAKE_BINARY_DIR}/lib/cmake/qvt)

# Files an earlier layout put into the build tree, where find_package and
# the include path would still find them first.
file(REMOVE ${CMAKE_BINARY_DIR}/qvt.pc ${CMAKE_BINARY_DIR}/qvtConfig.cmake
  ${CMAKE_BINARY_DIR}/qvtConfigVersion.cmake ${CMAKE_BINARY_DIR}/include/qvt.h
  ${CMAKE_BINARY_DIR}/lib/libqvt_submit.so)

install(TARGETS qvt EXPORT qvtTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS qvt_submit LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/qvt)
install(FILES ${CMAKE_SOURCE_DIR}/qvt/include/qvt.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qvt)
# The licence and the copyright notice go with the documentation.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${CMAKE_SOURCE_DIR}/qvt/include/qvt.h ${CMAKE_BINARY_DIR}/include/qvt/qvt.h COPYONLY)
# The project's own resources; the copies of the distribution's fonts and
# CMaps only with QVT_BUNDLE_RESOURCES, else as the component
# qvt_bundled_resources alone (cmake --install BUILD --component
# qvt_bundled_resources), which the install test uses.
install(DIRECTORY ${CMAKE_BINARY_DIR}/res/ DESTINATION ${CMAKE_INSTALL_DATADIR}/qvt
  PATTERN .keep EXCLUDE REGEX "/res/(Fonts|CMaps)$" EXCLUDE)
if(QVT_BUNDLE_RESOURCES)
  set(qvt_bundled "")
else()
  set(qvt_bundled EXCLUDE_FROM_ALL)
endif()
install(DIRECTORY ${CMAKE_BINARY_DIR}/res/Fonts ${CMAKE_BINARY_DIR}/res/CMaps DESTINATION ${CMAKE_INSTALL_DATADIR}/qvt
  COMPONENT qvt_bundled_resources ${qvt_bundled})

# The libraries the library opens at run time by their sonames, which a
# package declares as its dependencies, in variables of their own in qvt.pc
# (as pkg-config modules, FreeImage having none, and by soname): a program
# that calls the library builds with the library, its header and qvt.pc.
set(QVT_RUNTIME_MODULES "libjpeg libopenjp2 jbig2dec lcms2 freetype2 libcrypto libtiff-4")
qvt_soname(QVT_FREEIMAGE_SONAME "${FREEIMAGE_LIBRARY}")
set(QVT_RUNTIME_SONAMES ${QVT_JPEG_SONAME} ${QVT_OPENJPEG_SONAME} ${QVT_JBIG2DEC_SONAME} ${QVT_LCMS2_SONAME}
  ${QVT_FREETYPE_SONAME} ${QVT_CRYPTO_SONAME} ${QVT_TIFF_SONAME} ${QVT_FREEIMAGE_SONAME})
string(REPLACE ";" " " QVT_RUNTIME_SONAMES_TEXT "${QVT_RUNTIME_SONAMES}")

# pkg-config: the prefix is found from the file's own place, so the file
# serves any install prefix (cmake --install --prefix), also once moved. The
# build tree has a file of its own for its lib/ and include/.
function(qvt_pkgconfig file libdir includedir)
  set(QVT_PC_LIBDIR "${libdir}")
  set(QVT_PC_INCLUDEDIR "${includedir}")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/qvt.pc.in ${file} @ONLY)
endfunction()
set(QVT_PC_PREFIX "\${pcfiledir}/../..")
qvt_pkgconfig(${CMAKE_BINARY_DIR}/lib/pkgconfig/qvt.pc "\${prefix}/lib" "\${prefix}/include")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(QVT_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH up /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(QVT_PC_PREFIX "\${pcfiledir}/${up}")
endif()
set(pc_libdir "${CMAKE_INSTALL_LIBDIR}")
set(pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
foreach(dir pc_libdir pc_includedir)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "\${prefix}/${${dir}}")
  endif()
endforeach()
qvt_pkgconfig(${CMAKE_BINARY_DIR}/install/qvt.pc "${pc_libdir}" "${pc_includedir}")
install(FILES ${CMAKE_BINARY_DIR}/install/qvt.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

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
