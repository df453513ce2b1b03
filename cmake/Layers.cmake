# qvt_layer(name dir lower-layers external-deps [FLAT] [BATCH <n>])
# Builds every source under <dir> (only those directly in it with FLAT) into
# the object library qvt_<name>_obj, linked to the object libraries of the
# layers below, and records the objects for the shared library. qvt_<name> is
# what programs link: the objects of the layer and of every layer beneath it,
# placed on the program's link line as the shared library's are (no archive is
# rebuilt when one source changes), with the layers' include folders and
# external libraries. With BATCH, the sources that define nothing but the
# members of their classes are compiled n to a unit (see qvt_batch_sources).
set(QVT_ALL_OBJECTS "")

# Whether a source defines nothing of its own beyond its classes' members:
# no file-local or free function, variable, type, alias, macro or using
# directive that a source compiled after it in the same unit could see.
function(qvt_members_only file result)
  file(STRINGS "${file}" own REGEX
    "^(namespace \\{|namespace [A-Za-z_:]+ =|static |#define|#if|using |typedef |const |constexpr |template|struct |class |enum |union |extern )")
  if(own)
    set(${result} FALSE PARENT_SCOPE)
    return()
  endif()
  # Every other definition starting in column 0 names its class.
  file(STRINGS "${file}" definitions REGEX "^[A-Za-z_][^(]*\\(")
  foreach(line IN LISTS definitions)
    string(REGEX MATCH "^[^(]*" head "${line}")
    if(NOT head MATCHES "::" AND NOT head MATCHES "^PDL_ADP_SCHEMA$")
      set(${result} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} TRUE PARENT_SCOPE)
endfunction()

# Replaces, in the list named by `srcs_var`, the sources that qvt_members_only
# accepts by units that include `size` of them each (in name order, through
# the include path of the source root, so that the unit's text is the same in
# every checkout). Each such source parses the same large headers; compiled
# together they parse them once. What one source declares cannot change how
# another reads, as the accepted sources declare nothing of their own.
function(qvt_batch_sources name srcs_var size)
  set(kept "")
  set(batched "")
  foreach(src IN LISTS ${srcs_var})
    # A source with options of its own is compiled on its own.
    get_source_file_property(options "${src}" COMPILE_OPTIONS)
    get_source_file_property(definitions "${src}" COMPILE_DEFINITIONS)
    get_source_file_property(flags "${src}" COMPILE_FLAGS)
    set(members_only FALSE)
    if(NOT options AND NOT definitions AND NOT flags AND src MATCHES "\\.cpp$")
      qvt_members_only("${src}" members_only)
    endif()
    if(members_only)
      list(APPEND batched "${src}")
    else()
      list(APPEND kept "${src}")
    endif()
  endforeach()
  list(SORT batched)
  list(LENGTH batched count)
  set(index 0)
  set(content "")
  set(in_unit 0)
  foreach(src IN LISTS batched)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${src}")
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_unit "${in_unit} + 1")
    math(EXPR count "${count} - 1")
    if(in_unit EQUAL size OR count EQUAL 0)
      set(unit "${CMAKE_BINARY_DIR}/batches/qvt_${name}_${index}.cpp")
      file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
      list(APPEND kept "${unit}")
      math(EXPR index "${index} + 1")
      set(content "")
      set(in_unit 0)
    endif()
  endforeach()
  set(${srcs_var} ${kept} PARENT_SCOPE)
endfunction()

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
  list(FIND ARGN BATCH batch)
  if(batch GREATER -1)
    math(EXPR batch "${batch} + 1")
    list(GET ARGN ${batch} size)
    qvt_batch_sources(${name} srcs ${size})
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
