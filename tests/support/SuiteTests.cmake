# Run by ctest before testing: registers one test per test suite of a test
# program (`--gtest_filter=Suite.*`), named "<program>.<suite>". A sanitized test program takes about a
# second to start; one process per suite instead of one per test keeps the
# whole run to a few hundred starts.
#
# Set by the including file: PROGRAM (path of the test program), PREFIX
# (the program's name), ENVIRONMENT (the tests' environment), SHARDS (a list
# of "<suite>=<n>": long suites, started first; with n above 1 a suite runs
# as n processes, each taking every n-th test through googletest's sharding),
# CORPUS (the shared corpus folder, which QVT_SHARED_CORPUS_DIR overrides) and
# CORPUS_SUITES (the suites that read it: labelled "corpus"), EXTERNAL (the
# public test files, which QVT_SHARED_EXTERNAL_DIR overrides) and
# EXTERNAL_SUITES (the suites that read them: labelled "corpus" and
# "external").
#
# A suite all of whose tests skip, and a corpus suite run without the corpus,
# exit with 77 (see TestMain.cpp), which ctest reports as skipped.
if(NOT EXISTS "${PROGRAM}")
  add_test("${PREFIX}_NOT_BUILT" "${PROGRAM}")
  return()
endif()
# The listing is kept beside the program until the program changes; suites
# over the corpus list one test per file, so there is one listing with the
# corpus and the files that show faults, one with the corpus alone
# (QVT_CORPUS_WITH_FAULTS=0) and one without any; each with or without the
# public test files.
if(NOT "$ENV{QVT_SHARED_CORPUS_DIR}" STREQUAL "")
  set(CORPUS "$ENV{QVT_SHARED_CORPUS_DIR}")
endif()
if(NOT EXISTS "${CORPUS}/MANIFEST.tsv")
  set(listing_file "${PROGRAM}.no-corpus.tests")
elseif("$ENV{QVT_CORPUS_WITH_FAULTS}" STREQUAL "0")
  set(listing_file "${PROGRAM}.tests")
else()
  set(listing_file "${PROGRAM}.with-faults.tests")
endif()
if(NOT "$ENV{QVT_SHARED_EXTERNAL_DIR}" STREQUAL "")
  set(EXTERNAL "$ENV{QVT_SHARED_EXTERNAL_DIR}")
endif()
if(EXISTS "${EXTERNAL}/SOURCES.tsv")
  string(REGEX REPLACE "\\.tests$" ".external.tests" listing_file "${listing_file}")
endif()
if(EXISTS "${listing_file}" AND NOT "${PROGRAM}" IS_NEWER_THAN "${listing_file}")
  file(READ "${listing_file}" listing)
else()
  execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE result TIMEOUT 300)
  if(NOT result EQUAL 0)
    # A program that cannot list its tests fails as one test, with its output.
    add_test("${PREFIX}_NOT_LISTED" "${PROGRAM}" --gtest_list_tests)
    return()
  endif()
  file(WRITE "${listing_file}" "${listing}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end with "." (a comment may follow for
  # typed suites); test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(shards 0)
    foreach(entry IN LISTS SHARDS)
      if(entry MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
        set(shards ${CMAKE_MATCH_2})
      endif()
    endforeach()
    set(environment "${ENVIRONMENT}")
    list(FIND CORPUS_SUITES "${suite}" corpus_suite)
    if(corpus_suite GREATER -1)
      list(APPEND environment QVT_CORPUS_SUITE=1)
    endif()
    set(names "")
    if(shards GREATER 1)
      math(EXPR last "${shards} - 1")
      foreach(index RANGE ${last})
        set(name "${PREFIX}.${suite}.${index}")
        add_test("${name}" "${PROGRAM}" "--gtest_filter=${suite}.*")
        set_tests_properties("${name}" PROPERTIES COST 1000
          ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
        list(APPEND names "${name}")
      endforeach()
    else()
      add_test("${PREFIX}.${suite}" "${PROGRAM}" "--gtest_filter=${suite}.*")
      set_tests_properties("${PREFIX}.${suite}" PROPERTIES ENVIRONMENT "${environment}")
      if(shards EQUAL 1)
        set_tests_properties("${PREFIX}.${suite}" PROPERTIES COST 1000)
      endif()
      set(names "${PREFIX}.${suite}")
    endif()
    set_tests_properties(${names} PROPERTIES SKIP_RETURN_CODE 77)
    list(FIND EXTERNAL_SUITES "${suite}" external_suite)
    if(corpus_suite GREATER -1)
      set_tests_properties(${names} PROPERTIES LABELS corpus)
    elseif(external_suite GREATER -1)
      set_tests_properties(${names} PROPERTIES LABELS "corpus;external")
    endif()
  endif()
endforeach()
