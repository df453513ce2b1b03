# Installs the built library into a staging folder, checks the layout (the
# build's libdir, lib/x86_64-linux-gnu as scripts/test.sh configures it; the
# header under include/qvt/, the resources under share/qvt/ without copies
# of the distribution's fonts and CMaps, the submission module in a private
# folder, the examples under the docdir), the soname and the symbol version,
# then builds and runs a small C program against the installed tree, once
# through pkg-config alone and once through find_package(qvt): it draws a
# page with a stamp whose artwork is a resource, so that it fails when the
# library does not find its resources. Then the same against the build tree,
# given as the prefix.
#
# The installed examples are built from the docdir with their Makefile and
# draw the standard 14 fonts, fill a field with characters its font lacks,
# draw Japanese and Korean text in fonts that are not embedded and read text
# through predefined CMaps: the same bytes as the build tree's examples, whose
# resource folder holds copies. Then once more on an install with the copies
# (the component qvt_bundled_resources). Last, where the runner may make a
# private mount namespace, on a machine without the packages of the fonts and
# CMaps: the installed examples say which file is missing and which package
# ships it, and those with the copies make the same bytes; a form whose
# fields alone show a font that is not embedded draws while they are empty
# and, one filled, names the package of the field's face; and on one without
# fonts-droid-fallback alone, where the CJK text still reads and its drawing
# names that package; and on one without any font, where the text of every
# font that is not embedded reads as with the packages, to each glyph's box
# and place.
#
# Variables: BUILD_DIR (the built tree), WORK_DIR (scratch, emptied first),
# LIBDIR, INCLUDEDIR, DATADIR and DOCDIR (the build's install folders,
# relative), BUNDLED (QVT_BUNDLE_RESOURCES), DATA_DIR (tests/data),
# EXPORTS_MAP (qvt/exports.map), C_COMPILER, SANITIZE_FLAGS (compile and link flags a sanitized library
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
function(stage folder)
  set(ENV{DESTDIR} ${WORK_DIR}/${folder})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr ${ARGN})
  unset(ENV{DESTDIR})
endfunction()
stage(stage)
set(prefix ${WORK_DIR}/stage/usr)

foreach(path ${LIBDIR}/libqvt.so ${LIBDIR}/qvt/libqvt_submit.so ${INCLUDEDIR}/qvt/qvt.h
             ${LIBDIR}/pkgconfig/qvt.pc ${LIBDIR}/cmake/qvt/qvtConfig.cmake ${LIBDIR}/cmake/qvt/qvtConfigVersion.cmake
             ${DATADIR}/qvt/ICCs/ISOcoated_v2_bas.ICC ${DATADIR}/qvt/Annots/Stamp-Approved-N.pdf
             ${DOCDIR}/examples/Makefile ${DOCDIR}/examples/support.c ${DOCDIR}/examples/render_page.c
             ${DOCDIR}/LICENSE ${DOCDIR}/NOTICE)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# The notice names the holder and the year, as a distribution's check asks.
file(STRINGS ${prefix}/${DOCDIR}/NOTICE notice REGEX "^Copyright [0-9][0-9][0-9][0-9] .+")
if(NOT notice)
  message(FATAL_ERROR "the installed NOTICE names no copyright holder")
endif()
# Nothing of the old fixed layout: no res/ at the top, no module among the
# public libraries; no copy of a distribution's file unless bundled.
set(not_installed res ${LIBDIR}/libqvt_submit.so ${INCLUDEDIR}/qvt.h ${DATADIR}/qvt/.keep)
if(NOT BUNDLED)
  list(APPEND not_installed ${DATADIR}/qvt/Fonts ${DATADIR}/qvt/CMaps)
endif()
foreach(path ${not_installed})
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

# Every function of the C interface carries the version node that
# qvt/exports.map gives it, and nothing else is exported.
file(READ ${EXPORTS_MAP} map)
string(REPLACE ";" " " map "${map}")
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" map "${map}")
string(REGEX MATCHALL "[A-Za-z0-9_.]+[ \t\r\n]*{[^}]*}" nodes "${map}")
set(listed 0)
foreach(node_text ${nodes})
  string(REGEX MATCH "^[A-Za-z0-9_.]+" node "${node_text}")
  string(REGEX MATCHALL "QVT[A-Za-z][A-Za-z0-9_]*" names "${node_text}")
  foreach(name ${names})
    set(node_of_${name} ${node})
    math(EXPR listed "${listed} + 1")
  endforeach()
endforeach()
if(listed EQUAL 0)
  message(FATAL_ERROR "no function listed in ${EXPORTS_MAP}")
endif()
run(objdump -T ${prefix}/${LIBDIR}/libqvt.so)
string(REGEX MATCHALL "[^\n]* DF \\.text[^\n]*" exported "${run_output}")
set(versioned 0)
foreach(line ${exported})
  set(node "")
  if(line MATCHES " ([A-Za-z0-9_.]+) +(QVT[A-Za-z0-9_]+)$")
    set(node ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
  endif()
  if(node STREQUAL "" OR NOT DEFINED node_of_${name} OR NOT node_of_${name} STREQUAL node)
    message(FATAL_ERROR "exported without the version node that qvt/exports.map gives it: ${line}")
  endif()
  math(EXPR versioned "${versioned} + 1")
endforeach()
if(NOT versioned EQUAL listed)
  message(FATAL_ERROR "${versioned} functions exported, qvt/exports.map lists ${listed}")
endif()

# pkg-config works with nothing but the library's own .pc (as without any
# -dev package of a dependency) and gives only the library's folders; the
# libraries loaded at run time are declared in variables of their own.
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
run(pkg-config --cflags --libs qvt)
separate_arguments(flags UNIX_COMMAND "${run_output}")
set(resolved "")
foreach(flag ${flags})
  if(flag MATCHES "^-([IL])(.+)$")
    get_filename_component(folder "${CMAKE_MATCH_2}" REALPATH)
    list(APPEND resolved "-${CMAKE_MATCH_1}${folder}")
  else()
    list(APPEND resolved "${flag}")
  endif()
endforeach()
get_filename_component(real_prefix ${prefix} REALPATH)
set(expected -I${real_prefix}/${INCLUDEDIR} -I${real_prefix}/${INCLUDEDIR}/qvt -L${real_prefix}/${LIBDIR} -lqvt)
if(NOT resolved STREQUAL expected)
  message(FATAL_ERROR "pkg-config --cflags --libs qvt: ${run_output}")
endif()
run(pkg-config --print-requires-private qvt)
if(NOT run_output STREQUAL "")
  message(FATAL_ERROR "qvt.pc requires other modules:\n${run_output}")
endif()
run(pkg-config --variable=runtime_modules qvt)
foreach(module libjpeg libopenjp2 jbig2dec lcms2 freetype2 libcrypto libtiff-4)
  if(NOT run_output MATCHES "(^| )${module}( |\n|$)")
    message(FATAL_ERROR "qvt.pc names no run-time module ${module}:\n${run_output}")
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
# its .pc folder alone, then find_package through the prefix path.
function(check_tree tree libdir name)
  set(ENV{PKG_CONFIG_LIBDIR} ${tree}/${libdir}/pkgconfig)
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

# What the examples make from the test files, in `out`: the 14 standard
# fonts drawn and their text read, a field filled with Greek and Polish
# letters its Helvetica lacks and drawn, a Japanese and a Korean page in
# fonts that are not embedded drawn, and the text of pages whose fonts'
# Unicode values come from predefined CMaps. Each program runs through
# `runner` (a command prefix; none when empty).
set(runner "")
function(run_examples bin out)
  file(MAKE_DIRECTORY ${out})
  run(${runner} ${bin}/qvt-render-page ${DATA_DIR}/pdfjs-standard-fonts.pdf 1 ${out}/standard-fonts.ppm)
  run(${runner} ${bin}/qvt-print-text ${DATA_DIR}/pdfjs-standard-fonts.pdf)
  file(WRITE ${out}/standard-fonts.txt "${run_output}")
  # Without an input qvt-example makes its sample, with a text field "name".
  run(${runner} ${bin}/qvt-example)
  if(NOT run_output MATCHES "created the sample ([^\n]+)")
    message(FATAL_ERROR "qvt-example made no sample:\n${run_output}")
  endif()
  set(sample ${CMAKE_MATCH_1})
  run(${runner} ${bin}/qvt-fill-form ${sample} ${out}/filled.pdf "name=Ωμέγα Łódź")
  get_filename_component(sample_folder ${sample} DIRECTORY)
  file(REMOVE_RECURSE ${sample_folder})
  run(${runner} ${bin}/qvt-render-page ${out}/filled.pdf 1 ${out}/filled.ppm)
  run(${runner} ${bin}/qvt-print-text ${DATA_DIR}/pdfjs-vertical-dvipdfmx.pdf)
  file(WRITE ${out}/vertical.txt "${run_output}")
  run(${runner} ${bin}/qvt-render-page ${DATA_DIR}/cjk-collections-not-embedded.pdf 1 ${out}/japanese.ppm)
  run(${runner} ${bin}/qvt-render-page ${DATA_DIR}/cjk-collections-not-embedded.pdf 4 ${out}/korean.ppm)
  run(${runner} ${bin}/qvt-print-text ${DATA_DIR}/cjk-collections-not-embedded.pdf)
  file(WRITE ${out}/cjk.txt "${run_output}")
endfunction()

# The build tree's examples read the copies in its res/.
run_examples(${BUILD_DIR}/bin ${WORK_DIR}/out-build)
file(READ ${WORK_DIR}/out-build/vertical.txt text)
string(FIND "${text}" "あいうえお" at)
if(at EQUAL -1)
  message(FATAL_ERROR "not the text of the vertical page:\n${text}")
endif()
file(READ ${WORK_DIR}/out-build/cjk.txt cjk_text)
foreach(words 日本語のテキスト 한국어)
  string(FIND "${cjk_text}" "${words}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not the text of the CJK pages:\n${cjk_text}")
  endif()
endforeach()

# Builds the installed examples from the docdir of `tree` and compares what
# they make with the build tree's.
function(check_examples tree name)
  set(bin ${WORK_DIR}/examples-${name})
  file(MAKE_DIRECTORY ${bin})
  set(ENV{PKG_CONFIG_LIBDIR} ${tree}/${LIBDIR}/pkgconfig)
  run(make -C ${bin} -f ${tree}/${DOCDIR}/examples/Makefile CC=${C_COMPILER} "CFLAGS=-O0 ${SANITIZE_FLAGS}"
      "LDFLAGS=${SANITIZE_FLAGS} -Wl,-rpath,${tree}/${LIBDIR}")
  run_examples(${bin} ${WORK_DIR}/out-${name})
  same_as_build_tree(${name})
endfunction()
function(same_as_build_tree name)
  foreach(file standard-fonts.ppm standard-fonts.txt filled.ppm vertical.txt japanese.ppm korean.ppm cjk.txt)
    file(SHA256 ${WORK_DIR}/out-build/${file} expected)
    file(SHA256 ${WORK_DIR}/out-${name}/${file} got)
    if(NOT got STREQUAL expected)
      message(FATAL_ERROR "the ${name} examples made another ${file} than the build tree's")
    endif()
  endforeach()
endfunction()
check_examples(${prefix} installed)

# With the copies: the install of today, Fonts/ and CMaps/ in the resource
# folder, each file under its own name.
if(NOT BUNDLED)
  stage(bundled)
  stage(bundled --component qvt_bundled_resources)
  set(bundled ${WORK_DIR}/bundled/usr)
  foreach(path ${DATADIR}/qvt/Fonts/D050000L.pfb ${DATADIR}/qvt/Fonts/NimbusSans-Regular.pfb
               ${DATADIR}/qvt/Fonts/LiberationSans-Regular.ttf ${DATADIR}/qvt/Fonts/DroidSansFallbackFull.ttf
               ${DATADIR}/qvt/Fonts/DroidSansFallback.ttf ${DATADIR}/qvt/CMaps/Adobe-Japan1-UCS2)
    if(NOT EXISTS ${bundled}/${path})
      message(FATAL_ERROR "not bundled: ${path}")
    endif()
  endforeach()
  file(GLOB fonts ${bundled}/${DATADIR}/qvt/Fonts/*)
  file(GLOB built_fonts ${BUILD_DIR}/res/Fonts/*)
  list(LENGTH fonts count)
  list(LENGTH built_fonts built_count)
  if(NOT count EQUAL built_count)
    message(FATAL_ERROR "${count} fonts bundled, ${built_count} in the build's res/Fonts")
  endif()
  check_examples(${bundled} bundled)
endif()

# A machine without the packages of the fonts and CMaps, as a private mount
# namespace shows it: an empty folder over each of their places, nothing
# else changed, where the runner may make one (root, or a user namespace).
# The installed examples say which file is missing and which package ships
# it, draw a page whose fonts are embedded as before, and set and read the
# text of the standard fonts as before; with the copies installed they make
# what the build tree makes.
# The folders of fonts-droid-fallback's faces, hidden alone below too.
set(droid_folders /usr/share/fonts/truetype/droid /usr/share/fonts-droid-fallback/truetype)
function(hiding var)
  set(mounts "")
  foreach(folder ${ARGN})
    if(IS_DIRECTORY ${folder})
      string(APPEND mounts "mount -t tmpfs qvt-hidden ${folder} && ")
    endif()
  endforeach()
  set(${var} "${mounts}" PARENT_SCOPE)
endfunction()
hiding(hidden /usr/share/fonts/X11/Type1 /usr/share/fonts/truetype/liberation2 ${droid_folders}
       /usr/share/poppler/cMap)
hiding(droid_hidden ${droid_folders})
file(MAKE_DIRECTORY ${WORK_DIR}/probe)
execute_process(COMMAND unshare -m --propagation private sh -c "mount -t tmpfs qvt-probe ${WORK_DIR}/probe"
  RESULT_VARIABLE private_mounts OUTPUT_QUIET ERROR_QUIET)
if(NOT private_mounts EQUAL 0)
  message(STATUS "skipped the machine without the font and CMap packages: no private mount namespace here")
else()
  set(runner unshare -m --propagation private sh -c "${hidden}exec \"\$@\"" sh)
  # Fails, naming the file's package in its words.
  function(says_missing package)
    execute_process(COMMAND ${runner} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(FIND "${err}" "a resource file is missing: " said)
    string(FIND "${err}" "the Debian package ${package} ships it" named)
    if(result EQUAL 0 OR said EQUAL -1 OR named EQUAL -1)
      string(REPLACE ";" " " command "${ARGN}")
      message(FATAL_ERROR "without the packages, ${command} did not say that ${package} is missing (${result}):\n${err}")
    endif()
  endfunction()
  set(bin ${WORK_DIR}/examples-installed)
  says_missing(fonts-urw-base35 ${bin}/qvt-render-page ${DATA_DIR}/pdfjs-standard-fonts.pdf 1 ${WORK_DIR}/no.ppm)
  run(${runner} ${bin}/qvt-print-text ${DATA_DIR}/pdfjs-standard-fonts.pdf)
  file(READ ${WORK_DIR}/out-build/standard-fonts.txt expected)
  if(NOT run_output STREQUAL expected)
    message(FATAL_ERROR "without the packages, the standard fonts' text reads otherwise:\n${run_output}")
  endif()
  run(${runner} ${bin}/qvt-example)
  if(NOT run_output MATCHES "created the sample ([^\n]+)")
    message(FATAL_ERROR "without the packages, qvt-example made no sample:\n${run_output}")
  endif()
  get_filename_component(sample_folder ${CMAKE_MATCH_1} DIRECTORY)
  file(REMOVE_RECURSE ${sample_folder})
  says_missing(poppler-data ${bin}/qvt-print-text ${DATA_DIR}/pdfjs-vertical-dvipdfmx.pdf)
  run(${bin}/qvt-render-page ${DATA_DIR}/pypdf-minimal-document.pdf 1 ${WORK_DIR}/embedded.ppm)
  run(${runner} ${bin}/qvt-render-page ${DATA_DIR}/pypdf-minimal-document.pdf 1 ${WORK_DIR}/embedded-hidden.ppm)
  file(SHA256 ${WORK_DIR}/embedded.ppm expected)
  file(SHA256 ${WORK_DIR}/embedded-hidden.ppm got)
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "without the packages, a page of embedded fonts was drawn otherwise")
  endif()
  # A form whose page text is embedded and whose fields show Liberation Sans,
  # not embedded: empty, it is drawn as with the packages; a field filled,
  # its look shows that font, and the page drawn with its fields names the
  # package instead of leaving the field blank.
  set(form ${DATA_DIR}/qpdf-form-no-need-appearances.pdf)
  run(${bin}/qvt-render-page ${form} 1 ${WORK_DIR}/form.ppm)
  run(${runner} ${bin}/qvt-render-page ${form} 1 ${WORK_DIR}/form-hidden.ppm)
  file(SHA256 ${WORK_DIR}/form.ppm expected)
  file(SHA256 ${WORK_DIR}/form-hidden.ppm got)
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "without the packages, a form of empty fields was drawn otherwise")
  endif()
  run(${runner} ${bin}/qvt-fill-form ${form} ${WORK_DIR}/form-filled.pdf "Text Box 1=Hello 123")
  run(${bin}/qvt-render-page ${WORK_DIR}/form-filled.pdf 1 ${WORK_DIR}/form-filled.ppm)
  says_missing(fonts-liberation2 ${bin}/qvt-render-page ${WORK_DIR}/form-filled.pdf 1 ${WORK_DIR}/no-field.ppm)
  if(NOT BUNDLED)
    run_examples(${WORK_DIR}/examples-bundled ${WORK_DIR}/out-bundled-hidden)
    same_as_build_tree(bundled-hidden)
    run(${runner} ${WORK_DIR}/examples-bundled/qvt-render-page ${WORK_DIR}/form-filled.pdf 1
        ${WORK_DIR}/form-filled-bundled.ppm)
    file(SHA256 ${WORK_DIR}/form-filled.ppm expected)
    file(SHA256 ${WORK_DIR}/form-filled-bundled.ppm got)
    if(NOT got STREQUAL expected)
      message(FATAL_ERROR "with the copies, the filled form was drawn otherwise than with the packages")
    endif()
  endif()

  # Without fonts-droid-fallback alone: each CJK page names the face it
  # lacks, never drawn with another; the text reads as before.
  set(runner unshare -m --propagation private sh -c "${droid_hidden}exec \"\$@\"" sh)
  foreach(page 1 4)
    says_missing(fonts-droid-fallback ${bin}/qvt-render-page ${DATA_DIR}/cjk-collections-not-embedded.pdf ${page}
                 ${WORK_DIR}/no-cjk.ppm)
  endforeach()
  run(${runner} ${bin}/qvt-print-text ${DATA_DIR}/cjk-collections-not-embedded.pdf)
  file(READ ${WORK_DIR}/out-build/cjk.txt expected)
  if(NOT run_output STREQUAL expected)
    message(FATAL_ERROR "without fonts-droid-fallback, the CJK pages read otherwise:\n${run_output}")
  endif()

  # Without any font at all (every font folder out of reach, the CMaps kept):
  # the text of fonts that are not embedded, of the standard names and of
  # any other, simple and composite, reads as with the packages, to each
  # glyph's box and place (tests/install/page_text.c prints them); drawing
  # such a font names the package of its face.
  hiding(no_fonts /usr/share/fonts /usr/local/share/fonts /usr/share/fonts-droid-fallback)
  set(runner unshare -m --propagation private sh -c "${no_fonts}exec \"\$@\"" sh)
  set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
  run(pkg-config --cflags --libs qvt)
  separate_arguments(flags UNIX_COMMAND "${run_output}")
  set(page_text ${WORK_DIR}/qvt-page-text)
  run(${C_COMPILER} ${sanitize} ${CMAKE_CURRENT_LIST_DIR}/page_text.c ${flags} -Wl,-rpath,${prefix}/${LIBDIR}
      -o ${page_text})
  get_filename_component(fault
    ${DATA_DIR}/../../../shared/corpus-faults/hostile/text-of-fonts-not-embedded-without-face-files.pdf ABSOLUTE)
  set(pages ${DATA_DIR}/pdfjs-standard-fonts.pdf ${DATA_DIR}/cjk-collections-not-embedded.pdf
            ${DATA_DIR}/pdfium-named-dests.pdf ${DATA_DIR}/qpdf-field-types.pdf ${DATA_DIR}/gs-urw-type1.pdf)
  if(EXISTS ${fault})
    list(APPEND pages ${fault})
  else()
    message(STATUS "skipped the fault's file: no ../shared/corpus-faults beside the repository")
  endif()
  run(${page_text} ${pages})
  set(with_fonts "${run_output}")
  run(${runner} ${page_text} ${pages})
  if(NOT run_output STREQUAL with_fonts)
    file(WRITE ${WORK_DIR}/with-fonts.txt "${with_fonts}")
    file(WRITE ${WORK_DIR}/without-fonts.txt "${run_output}")
    message(FATAL_ERROR "without any font the pages read otherwise than with the packages "
                        "(${WORK_DIR}/with-fonts.txt, ${WORK_DIR}/without-fonts.txt)")
  endif()
  if(EXISTS ${fault})
    foreach(words "Words in Arial" "Words in Arial,Bold" "Words in TimesNewRoman" "Words in CourierNew"
                  "Words in Verdana" "Words in Tahoma" ": CJ\n")
      string(FIND "${run_output}" "${words}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "without any font, the fault's file lacks \"${words}\":\n${run_output}")
      endif()
    endforeach()
    says_missing(fonts-liberation2 ${bin}/qvt-render-page ${fault} 1 ${WORK_DIR}/no-liberation.ppm)
  endif()
  # So does the page text of qvt-print-text.
  run(${runner} ${bin}/qvt-print-text ${DATA_DIR}/cjk-collections-not-embedded.pdf)
  if(NOT run_output STREQUAL expected)
    message(FATAL_ERROR "without any font, the CJK pages read otherwise:\n${run_output}")
  endif()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
