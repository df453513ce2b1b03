# Run by ctest before testing: registers one test per test suite of a test
# program (`--gtest_filter=Suite.*`), named "<program>.<suite>". A sanitized test program takes about a
# second to start; one process per suite instead of one per test keeps the
# whole run to a few hundred starts.
#
# Set by the including file: PROGRAM (path of the test program), PREFIX
# (the program's name), ENVIRONMENT (the tests' environment), SHARDS (a list
# of "<suite>=<n>": long suites, started first; with n above 1 a suite runs
# as n processes, each taking every n-th test through googletest's sharding).
if(NOT EXISTS "${PROGRAM}")
  add_test("${PREFIX}_NOT_BUILT" "${PROGRAM}")
  return()
endif()
# The listing is kept beside the program until the program changes.
set(listing_file "${PROGRAM}.tests")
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
    if(shards GREATER 1)
      math(EXPR last "${shards} - 1")
      foreach(index RANGE ${last})
        set(name "${PREFIX}.${suite}.${index}")
        add_test("${name}" "${PROGRAM}" "--gtest_filter=${suite}.*")
        set_tests_properties("${name}" PROPERTIES COST 1000
          ENVIRONMENT "${ENVIRONMENT};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
      endforeach()
    else()
      add_test("${PREFIX}.${suite}" "${PROGRAM}" "--gtest_filter=${suite}.*")
      set_tests_properties("${PREFIX}.${suite}" PROPERTIES ENVIRONMENT "${ENVIRONMENT}")
      if(shards EQUAL 1)
        set_tests_properties("${PREFIX}.${suite}" PROPERTIES COST 1000)
      endif()
    endif()
  endif()
endforeach()
