# Debian ships no ISO Coated profile: the CMYK output profile of res/ICCs is
# generated at build time by tools/MakeCMYKProfile.cpp and never committed.
add_executable(qvt_make_cmyk_profile ${CMAKE_SOURCE_DIR}/tools/MakeCMYKProfile.cpp)
target_link_libraries(qvt_make_cmyk_profile PRIVATE PkgConfig::LCMS2)
set(QVT_CMYK_PROFILE ${CMAKE_BINARY_DIR}/res/ICCs/ISOcoated_v2_bas.ICC)
add_custom_command(
  OUTPUT ${QVT_CMYK_PROFILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/res/ICCs
  COMMAND qvt_make_cmyk_profile ${QVT_CMYK_PROFILE}
  DEPENDS qvt_make_cmyk_profile
  COMMENT "Generating the CMYK stand-in profile")
add_custom_target(qvt_cmyk_profile ALL DEPENDS ${QVT_CMYK_PROFILE})
add_dependencies(qvt_cmyk_profile qvt_res)
add_dependencies(qvt qvt_cmyk_profile)
