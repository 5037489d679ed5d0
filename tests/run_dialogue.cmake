# Runs PROGRAM with INPUT as its standard input and checks that it prints
# EXPECTED byte for byte and exits with status 0. What it printed stays in
# ACTUAL for a look (cmp -l ACTUAL EXPECTED, or iconv -f GBK). LAUNCHER, if
# set, runs the program (valgrind, say) and must exit 0 too. With ICONV set,
# the program is one for a UTF-8 console: INPUT and EXPECTED are turned from
# GBK into UTF-8 first, beside ACTUAL.
if(ICONV)
  include(${CMAKE_CURRENT_LIST_DIR}/utf8_form.cmake)
  foreach(file INPUT EXPECTED)
    addrbook_utf8_form(${${file}} ${ACTUAL}.${file}.utf8 failed)
    if(failed)
      message(FATAL_ERROR "cannot turn ${${file}} into UTF-8")
    endif()
    set(${file} ${ACTUAL}.${file}.utf8)
  endforeach()
endif()
execute_process(COMMAND ${LAUNCHER} ${PROGRAM}
  INPUT_FILE ${INPUT} OUTPUT_FILE ${ACTUAL}
  RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} < ${INPUT}: exit status ${status}, want 0")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ACTUAL} ${EXPECTED}
  RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "${PROGRAM} < ${INPUT}: output differs from ${EXPECTED}; see ${ACTUAL}")
endif()
