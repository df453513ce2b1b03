# The parameter names of the C functions, by which a failed argument check
# names the argument, are generated from the public header and compiled into
# the C layer.
set(QVT_PARAMETER_NAMES ${CMAKE_BINARY_DIR}/generated/ParameterNames.cpp)
add_custom_command(
  OUTPUT ${QVT_PARAMETER_NAMES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/qvt/generate_parameter_names.py
          ${CMAKE_SOURCE_DIR}/qvt/include/qvt.h ${QVT_PARAMETER_NAMES}
  DEPENDS ${CMAKE_SOURCE_DIR}/qvt/generate_parameter_names.py ${CMAKE_SOURCE_DIR}/qvt/include/qvt.h
  COMMENT "Generating the parameter names of the C functions")
target_sources(qvt_capi_obj PRIVATE ${QVT_PARAMETER_NAMES})
