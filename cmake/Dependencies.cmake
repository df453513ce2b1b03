# Third-party libraries, all from the distribution's packages.
find_package(Threads REQUIRED)
find_package(Boost 1.72 REQUIRED COMPONENTS filesystem thread system date_time)
# 1.2.9: inflateValidate, which turns off the comparison of the check value.
find_package(ZLIB 1.2.9 REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
find_package(Poco REQUIRED COMPONENTS Foundation Net NetSSL Crypto Util)

find_path(AGG_INCLUDE_DIR agg_basics.h PATH_SUFFIXES agg2 REQUIRED)
find_library(AGG_LIBRARY agg REQUIRED)
find_path(JBIG2DEC_INCLUDE_DIR jbig2.h REQUIRED)
find_library(JBIG2DEC_LIBRARY jbig2dec REQUIRED)
# FreeImage is opened at run time (dlopen) by the image bridge: only its
# header is needed to build the library; the tests link it to make images.
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)

set(QVT_CEL_DEPS Boost::boost Boost::filesystem Boost::thread Boost::system Threads::Threads ${CMAKE_DL_LIBS})
# libtiff, OpenSSL's libcrypto, FreeType, Little CMS, OpenJPEG, jbig2dec and
# libjpeg, like FreeImage, are opened at run time (dlopen) by their sonames
# on first use (pdl/cos/filters/TiffLibrary.cpp, pdl/cos/CryptoLibrary.cpp,
# pdl/freetype/FreeTypeLibrary.cpp, pdl/dal/colors/LcmsLibrary.cpp,
# pdl/codeckit/OpenJpegLibrary.cpp, pdl/codeckit/Jbig2DecLibrary.cpp,
# pdl/cos/filters/JpegLibrary.cpp): only their headers are needed to build
# the library; the tests link them to make data of their own. A soname is
# the one the file records, else its name up to the major version
# (libtiff.so.6.0.0 gives libtiff.so.6; OpenJPEG's libopenjp2.so.2.5.0
# records libopenjp2.so.7).
function(qvt_soname var library)
  file(REAL_PATH "${library}" file)
  set(soname "")
  if(CMAKE_OBJDUMP)
    execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${file}" OUTPUT_VARIABLE headers ERROR_QUIET)
    string(REGEX MATCH "SONAME +([^\n ]+)" found "${headers}")
    set(soname "${CMAKE_MATCH_1}")
  endif()
  if(NOT soname)
    get_filename_component(name "${file}" NAME)
    string(REGEX MATCH "^lib[^.]+\\.so\\.[0-9]+" soname "${name}")
  endif()
  if(NOT soname)
    message(FATAL_ERROR "not a versioned shared library: ${library}")
  endif()
  set(${var} "${soname}" PARENT_SCOPE)
endfunction()
# The shared library among the files a package links.
function(qvt_shared_library var)
  foreach(library IN LISTS ARGN)
    if(library MATCHES "\\.so(\\.|$)")
      set(${var} "${library}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no shared library among: ${ARGN}")
endfunction()
qvt_soname(QVT_TIFF_SONAME "${TIFF_LIBRARY}")
qvt_soname(QVT_CRYPTO_SONAME "${OPENSSL_CRYPTO_LIBRARY}")
qvt_soname(QVT_FREETYPE_SONAME "${FREETYPE_LIBRARY}")
qvt_shared_library(QVT_LCMS2_FILE ${LCMS2_LINK_LIBRARIES})
qvt_soname(QVT_LCMS2_SONAME "${QVT_LCMS2_FILE}")
qvt_shared_library(QVT_OPENJPEG_FILE ${OPENJP2_LINK_LIBRARIES})
qvt_soname(QVT_OPENJPEG_SONAME "${QVT_OPENJPEG_FILE}")
qvt_soname(QVT_JBIG2DEC_SONAME "${JBIG2DEC_LIBRARY}")
qvt_shared_library(QVT_JPEG_FILE ${JPEG_LIBRARIES})
qvt_soname(QVT_JPEG_SONAME "${QVT_JPEG_FILE}")
get_target_property(QVT_TIFF_INCLUDE_DIRS TIFF::TIFF INTERFACE_INCLUDE_DIRECTORIES)
# The layers that use FreeType see its headers through this target.
add_library(qvt_freetype_headers INTERFACE)
target_include_directories(qvt_freetype_headers SYSTEM INTERFACE ${FREETYPE_INCLUDE_DIRS})
set(QVT_CODECKIT_DEPS "")
set(QVT_COS_DEPS ZLIB::ZLIB PkgConfig::LIBDEFLATE)
set(QVT_DAL_DEPS Boost::date_time ${AGG_LIBRARY})
# Form submission's network delivery, a module of its own opened on first use.
set(QVT_SUBMIT_DEPS Poco::Foundation Poco::Net Poco::NetSSL)
include_directories(SYSTEM ${AGG_INCLUDE_DIR} ${JBIG2DEC_INCLUDE_DIR} ${FREEIMAGE_INCLUDE_DIR}
  ${QVT_TIFF_INCLUDE_DIRS} ${OPENSSL_INCLUDE_DIR} ${JPEG_INCLUDE_DIRS} ${LCMS2_INCLUDE_DIRS} ${OPENJP2_INCLUDE_DIRS})
set(QVT_ALL_EXTERNAL_DEPS ${QVT_CEL_DEPS} ${QVT_CODECKIT_DEPS} ${QVT_COS_DEPS} ${QVT_DAL_DEPS})
