# A transcript's form on a UTF-8 console, the one place that makes it:
# addrbook_utf8_form(SOURCE TARGET FAILED) writes SOURCE, GBK, as UTF-8 to
# TARGET with iconv(1), and sets FAILED where SOURCE has no UTF-8 form (the
# not_gbk transcript types bytes that are no GBK). Needs ICONV, iconv's path.
function(addrbook_utf8_form source target failed)
  execute_process(COMMAND ${ICONV} -f GBK -t UTF-8 ${source}
    OUTPUT_FILE ${target} RESULT_VARIABLE status ERROR_QUIET)
  if(status)
    file(REMOVE ${target})
    set(${failed} TRUE PARENT_SCOPE)
  else()
    set(${failed} FALSE PARENT_SCOPE)
  endif()
endfunction()
