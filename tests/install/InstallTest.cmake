# Installs the built library into a fresh prefix, checks the layout and the
# soname, then builds and runs a small C program against the installed tree,
# once through pkg-config and once through find_package(qvt); then the same
# against the build tree, given as the prefix.
#
# Variables: BUILD_DIR (the built tree), WORK_DIR (scratch, emptied first),
# C_COMPILER, SANITIZE_FLAGS (compile and link flags a sanitized library
# needs in its callers; may be empty), GENERATOR.
cmake_minimum_required(VERSION 3.24)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(path lib/libqvt.so lib/libqvt_submit.so include/qvt.h lib/pkgconfig/qvt.pc lib/cmake/qvt/qvtConfig.cmake
             lib/cmake/qvt/qvtConfigVersion.cmake res/Fonts res/CMaps res/ICCs/ISOcoated_v2_bas.ICC)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# The soname is libqvt.so.<major>, present as a link to the library.
run(readelf -d ${prefix}/lib/libqvt.so)
if(NOT run_output MATCHES "Library soname: \\[(libqvt\\.so\\.[0-9]+)\\]")
  message(FATAL_ERROR "no soname:\n${run_output}")
endif()
set(soname ${CMAKE_MATCH_1})
if(NOT EXISTS ${prefix}/lib/${soname})
  message(FATAL_ERROR "${soname} is not installed")
endif()

# Runs a consumer and checks that it used the library of `tree`.
function(check_consumer program tree)
  run(${program})
  if(NOT run_output MATCHES "consumer ok")
    message(FATAL_ERROR "${program}: ${run_output}")
  endif()
  run(ldd ${program})
  string(FIND "${run_output}" "${tree}/lib/${soname}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${program} did not load the library of ${tree}:\n${run_output}")
  endif()
endfunction()

set(source ${CMAKE_CURRENT_LIST_DIR}/consumer)
separate_arguments(sanitize UNIX_COMMAND "${SANITIZE_FLAGS}")

# Builds the consumer against `tree` (an install prefix or the build tree)
# with nothing but `tree` given: pkg-config through its .pc folder, then
# find_package through the prefix path.
function(check_tree tree name)
  set(ENV{PKG_CONFIG_PATH} ${tree}/lib/pkgconfig)
  run(pkg-config --cflags --libs qvt)
  separate_arguments(flags UNIX_COMMAND "${run_output}")
  run(${C_COMPILER} ${sanitize} ${source}/consumer.c ${flags} -Wl,-rpath,${tree}/lib
      -o ${WORK_DIR}/consumer-pkgconfig-${name})
  check_consumer(${WORK_DIR}/consumer-pkgconfig-${name} ${tree})

  run(${CMAKE_COMMAND} -S ${source} -B ${WORK_DIR}/cmake-build-${name} -G ${GENERATOR}
      -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_PREFIX_PATH=${tree} "-DCMAKE_C_FLAGS=${SANITIZE_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build-${name})
  check_consumer(${WORK_DIR}/cmake-build-${name}/consumer ${tree})
endfunction()

check_tree(${prefix} installed)
check_tree(${BUILD_DIR} build)

file(REMOVE_RECURSE ${WORK_DIR})
