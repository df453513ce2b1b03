# qvt_layer(name dir lower-layer external-deps [FLAT])
# Builds every source under <dir> (only those directly in it with FLAT) into the object library qvt_<name>_obj and the
# static library qvt_<name> (linked to the layer below), and records the objects
# for the shared library.
set(QVT_ALL_OBJECTS "")
function(qvt_layer name dir lower deps)
  set(glob GLOB_RECURSE)
  if("FLAT" IN_LIST ARGN)
    set(glob GLOB)
  endif()
  file(${glob} srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(qvt_${name}_obj OBJECT ${srcs})
  target_include_directories(qvt_${name}_obj PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/qvt/include)
  target_link_libraries(qvt_${name}_obj PUBLIC ${lower} ${deps})
  add_library(qvt_${name} STATIC $<TARGET_OBJECTS:qvt_${name}_obj>)
  target_link_libraries(qvt_${name} PUBLIC ${lower} ${deps})
  target_include_directories(qvt_${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/qvt/include)
  set(QVT_ALL_OBJECTS ${QVT_ALL_OBJECTS} $<TARGET_OBJECTS:qvt_${name}_obj> PARENT_SCOPE)
endfunction()
