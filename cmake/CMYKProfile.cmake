# The CMYK output profile of res/ICCs is built once per build folder from the
# FOGRA39L characterization data (the press condition of ISO Coated v2) of
# Debian's icc-profiles-free, by Argyll's colprof (about 20 s); it is never
# committed.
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
# data out of the profile, which new ICCBased colour spaces embed.
add_custom_command(
  OUTPUT ${QVT_CMYK_PROFILE}
  COMMAND ${CMAKE_COMMAND} -E copy ${QVT_FOGRA39_DATA} ${QVT_CMYK_WORK}/FOGRA39L.ti3
  COMMAND ${QVT_COLPROF} -qm -nc -D "FOGRA39L, the ISO Coated v2 press condition"
          -C "Characterization data FOGRA39L, zlib licence" -O ${QVT_CMYK_WORK}/profile.icc FOGRA39L
  COMMAND ${CMAKE_COMMAND} -E copy ${QVT_CMYK_WORK}/profile.icc ${QVT_CMYK_PROFILE}
  WORKING_DIRECTORY ${QVT_CMYK_WORK}
  DEPENDS ${QVT_FOGRA39_DATA}
  COMMENT "Building the CMYK profile from the FOGRA39L data"
  VERBATIM)
add_custom_target(qvt_cmyk_profile ALL DEPENDS ${QVT_CMYK_PROFILE})
add_dependencies(qvt_cmyk_profile qvt_res)
add_dependencies(qvt qvt_cmyk_profile)
