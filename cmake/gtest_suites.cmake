# Writes the CTest file that runs one GoogleTest program once per test suite
# (--gtest_filter=Suite.*), for the Windows build: every run under Wine starts
# a Wine process (about 2 s for a window test, 0.3 s for another), so one per
# suite rather than one per test, with the suites still apart.
# Called after the program is built:
#   cmake -DEMULATOR=... -DPROGRAM=... -DNAME=... -DOUT=... -DTIMEOUT=...
#         -DLABEL=... [-DLOCK=...] -P gtest_suites.cmake
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
endif()
string(REPLACE "\r" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(text "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with its dot (a typed
  # or parameterised suite may add a comment after it).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND text "add_test([=[${NAME}:${suite}]=] [=[${EMULATOR}]=] [=[${PROGRAM}]=] "
                       "[=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND text "set_tests_properties([=[${NAME}:${suite}]=] PROPERTIES "
                       "TIMEOUT ${TIMEOUT} LABELS ${LABEL}")
    if(LOCK)
      string(APPEND text " RESOURCE_LOCK ${LOCK}")
    endif()
    string(APPEND text ")\n")
  endif()
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no test suite:\n${listing}")
endif()
file(WRITE "${OUT}" "${text}")
