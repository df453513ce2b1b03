# qvt_layer(name dir lower-layers external-deps [FLAT])
# Builds every source under <dir> (only those directly in it with FLAT) into
# the object library qvt_<name>_obj, linked to the object libraries of the
# layers below, and records the objects for the shared library. qvt_<name> is
# what programs link: the objects of the layer and of every layer beneath it,
# placed on the program's link line as the shared library's are (no archive is
# rebuilt when one source changes), with the layers' include folders and
# external libraries.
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
  # The object libraries of this layer and of all beneath it, each once.
  set(layers qvt_${name}_obj)
  foreach(below IN LISTS lower)
    get_target_property(below_layers ${below} QVT_LAYER_OBJECT_LIBRARIES)
    list(APPEND layers ${below_layers})
  endforeach()
  list(REMOVE_DUPLICATES layers)
  list(TRANSFORM lower APPEND _obj OUTPUT_VARIABLE lower_objects)
  target_link_libraries(qvt_${name}_obj PUBLIC ${lower_objects} ${deps})
  add_library(qvt_${name} INTERFACE)
  set_target_properties(qvt_${name} PROPERTIES QVT_LAYER_OBJECT_LIBRARIES "${layers}")
  list(TRANSFORM layers REPLACE "^(.+)$" "$<TARGET_OBJECTS:\\1>" OUTPUT_VARIABLE objects)
  target_link_libraries(qvt_${name} INTERFACE qvt_${name}_obj ${objects})
  set(QVT_ALL_OBJECTS ${QVT_ALL_OBJECTS} $<TARGET_OBJECTS:qvt_${name}_obj> PARENT_SCOPE)
endfunction()

# Adds the objects of another object library to layer <name> (and so to the
# shared library and to every program that links the layer or one above it).
function(qvt_layer_objects name objects)
  set_property(TARGET qvt_${name} APPEND PROPERTY QVT_LAYER_OBJECT_LIBRARIES ${objects})
  target_link_libraries(qvt_${name} INTERFACE $<TARGET_OBJECTS:${objects}>)
  set(QVT_ALL_OBJECTS ${QVT_ALL_OBJECTS} $<TARGET_OBJECTS:${objects}> PARENT_SCOPE)
endfunction()
