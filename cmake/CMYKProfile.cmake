# The CMYK output profile of res/ICCs is built from the FOGRA39L
# characterization data (the press condition of ISO Coated v2) of Debian's
# icc-profiles-free, by Argyll's colprof (20 s or more); it is never committed.
find_program(QVT_COLPROF colprof)
set(QVT_FOGRA39_DATA "/usr/share/color/icc/FOGRA39L.ti3" CACHE FILEPATH
    "FOGRA39L characterization data the CMYK profile is built from")
if(NOT QVT_COLPROF OR NOT EXISTS "${QVT_FOGRA39_DATA}")
  message(FATAL_ERROR "colprof or ${QVT_FOGRA39_DATA} is missing: install argyll and icc-profiles-free "
                      "(scripts/install-deps.sh)")
endif()
set(QVT_CMYK_PROFILE ${CMAKE_BINARY_DIR}/res/ICCs/ISOcoated_v2_bas.ICC)
set(QVT_CMYK_WORK ${CMAKE_BINARY_DIR}/cmyk-profile)
file(MAKE_DIRECTORY ${QVT_CMYK_WORK} ${CMAKE_BINARY_DIR}/res/ICCs)
# colprof reads <name>.ti3 and writes beside it; -nc leaves the measurement
# data out of the profile, which new ICCBased colour spaces embed. A profile
# made once is kept in QVT_PROFILE_CACHE under the hash of its inputs.
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(qvt_default_profile_cache "$ENV{XDG_CACHE_HOME}/qvt")
elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  set(qvt_default_profile_cache "$ENV{HOME}/.cache/qvt")
else()
  set(qvt_default_profile_cache "")
endif()
set(QVT_PROFILE_CACHE "${qvt_default_profile_cache}" CACHE PATH
    "Folder that keeps generated colour profiles across build folders (empty: none)")
add_custom_command(
  OUTPUT ${QVT_CMYK_PROFILE}
  COMMAND ${CMAKE_COMMAND} -DDATA=${QVT_FOGRA39_DATA} -DCOLPROF=${QVT_COLPROF} -DWORK=${QVT_CMYK_WORK}
          -DOUT=${QVT_CMYK_PROFILE} -DCACHE=${QVT_PROFILE_CACHE}
          -P ${CMAKE_SOURCE_DIR}/cmake/BuildCMYKProfile.cmake
  DEPENDS ${QVT_FOGRA39_DATA} ${CMAKE_SOURCE_DIR}/cmake/BuildCMYKProfile.cmake
  COMMENT "Building the CMYK profile from the FOGRA39L data"
  VERBATIM)
add_custom_target(qvt_cmyk_profile ALL DEPENDS ${QVT_CMYK_PROFILE})
add_dependencies(qvt_cmyk_profile qvt_res)
add_dependencies(qvt qvt_cmyk_profile)
