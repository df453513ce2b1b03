# Installs the built library into a staging folder, checks the layout (the
# build's libdir, lib/x86_64-linux-gnu as scripts/test.sh configures it; the
# header under include/qvt/, the resources under share/qvt/, the submission
# module in a private folder) and the soname, then builds and runs a small C
# program against the installed tree, once through pkg-config and once
# through find_package(qvt): it draws a page with a stamp whose artwork is a
# resource, so that it fails when the library does not find its resources.
# Then the same against the build tree, given as the prefix.
#
# Variables: BUILD_DIR (the built tree), WORK_DIR (scratch, emptied first),
# LIBDIR, INCLUDEDIR and DATADIR (the build's install folders, relative),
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

# Staged as a distribution package is built: prefix /usr, written below
# DESTDIR, then used where it was staged.
file(REMOVE_RECURSE ${WORK_DIR})
set(ENV{DESTDIR} ${WORK_DIR}/stage)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr)
unset(ENV{DESTDIR})
set(prefix ${WORK_DIR}/stage/usr)

foreach(path ${LIBDIR}/libqvt.so ${LIBDIR}/qvt/libqvt_submit.so ${INCLUDEDIR}/qvt/qvt.h
             ${LIBDIR}/pkgconfig/qvt.pc ${LIBDIR}/cmake/qvt/qvtConfig.cmake ${LIBDIR}/cmake/qvt/qvtConfigVersion.cmake
             ${DATADIR}/qvt/Fonts ${DATADIR}/qvt/CMaps ${DATADIR}/qvt/ICCs/ISOcoated_v2_bas.ICC
             ${DATADIR}/qvt/Annots/Stamp-Approved-N.pdf)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# Nothing of the old fixed layout: no res/ at the top, no module among the
# public libraries.
foreach(path res ${LIBDIR}/libqvt_submit.so ${INCLUDEDIR}/qvt.h)
  if(EXISTS ${prefix}/${path})
    message(FATAL_ERROR "installed where it does not belong: ${path}")
  endif()
endforeach()

# The soname is libqvt.so.<major>, present as a link to the library.
run(readelf -d ${prefix}/${LIBDIR}/libqvt.so)
if(NOT run_output MATCHES "Library soname: \\[(libqvt\\.so\\.[0-9]+)\\]")
  message(FATAL_ERROR "no soname:\n${run_output}")
endif()
set(soname ${CMAKE_MATCH_1})
if(NOT EXISTS ${prefix}/${LIBDIR}/${soname})
  message(FATAL_ERROR "${soname} is not installed")
endif()

# The libraries loaded at run time are declared: pkg-config modules and
# their sonames.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --print-requires-private qvt)
foreach(module libjpeg libopenjp2 jbig2dec lcms2 freetype2 libcrypto libtiff-4)
  if(NOT run_output MATCHES "(^|\n)${module}(\n|$)")
    message(FATAL_ERROR "qvt.pc does not require ${module}:\n${run_output}")
  endif()
endforeach()
run(pkg-config --variable=runtime_libraries qvt)
foreach(soname_prefix libjpeg.so. libopenjp2.so. libjbig2dec.so. liblcms2.so. libfreetype.so. libcrypto.so.
                      libtiff.so. libfreeimage.so.)
  string(FIND "${run_output}" "${soname_prefix}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "qvt.pc names no ${soname_prefix}*:\n${run_output}")
  endif()
endforeach()

# Runs a consumer and checks that it used the library of `tree`, in `libdir`.
function(check_consumer program tree libdir)
  run(${program})
  if(NOT run_output MATCHES "consumer ok")
    message(FATAL_ERROR "${program}: ${run_output}")
  endif()
  run(ldd ${program})
  string(FIND "${run_output}" "${tree}/${libdir}/${soname}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${program} did not load the library of ${tree}:\n${run_output}")
  endif()
endfunction()

set(source ${CMAKE_CURRENT_LIST_DIR}/consumer)
separate_arguments(sanitize UNIX_COMMAND "${SANITIZE_FLAGS}")

# Builds the consumer against `tree` (an install prefix or the build tree,
# whose libdir is `libdir`) with nothing but `tree` given: pkg-config through
# its .pc folder, then find_package through the prefix path.
function(check_tree tree libdir name)
  set(ENV{PKG_CONFIG_PATH} ${tree}/${libdir}/pkgconfig)
  run(pkg-config --cflags --libs qvt)
  separate_arguments(flags UNIX_COMMAND "${run_output}")
  run(${C_COMPILER} ${sanitize} ${source}/consumer.c ${source}/older_include.c ${flags}
      -Wl,-rpath,${tree}/${libdir} -o ${WORK_DIR}/consumer-pkgconfig-${name})
  check_consumer(${WORK_DIR}/consumer-pkgconfig-${name} ${tree} ${libdir})

  run(${CMAKE_COMMAND} -S ${source} -B ${WORK_DIR}/cmake-build-${name} -G ${GENERATOR}
      -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_PREFIX_PATH=${tree} "-DCMAKE_C_FLAGS=${SANITIZE_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-build-${name})
  check_consumer(${WORK_DIR}/cmake-build-${name}/consumer ${tree} ${libdir})
endfunction()

# The resources are found from the library's own place, so the environment
# must not name them.
unset(ENV{QVT_RESOURCE_DIR})
check_tree(${prefix} ${LIBDIR} installed)
check_tree(${BUILD_DIR} lib build)

file(REMOVE_RECURSE ${WORK_DIR})
