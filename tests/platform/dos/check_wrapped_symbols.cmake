# cmake -DSYMBOLS=<mangled;...> -DFILES=<objects and archives;...> -DSTAMP=<file> -P check_wrapped_symbols.cmake
# Fails when a symbol given to the linker's --wrap is defined in none of the
# files linked. ld matches --wrap by mangled name and says nothing when none
# matches: a renamed function, or one whose parameters changed, would leave
# only an undefined __real_ reference, or a test that no longer sees the call.
execute_process(COMMAND nm --defined-only ${FILES} OUTPUT_VARIABLE defined ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm could not read the files to be linked: ${errors}")
endif()
foreach(symbol IN LISTS SYMBOLS)
  if(NOT defined MATCHES " [TtWw] ${symbol}\n")
    execute_process(COMMAND c++filt ${symbol} OUTPUT_VARIABLE function OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(JOIN FILES "\n  " files)
    message(FATAL_ERROR "--wrap=${symbol} (${function}) is defined in none of the files linked:\n  ${files}\n"
            "The function was renamed or its parameters changed: give --wrap its new mangled name "
            "(nm -C shows it) in tests/platform/dos/CMakeLists.txt, and the __wrap_/__real_ names in the hooks.")
  endif()
endforeach()
file(TOUCH ${STAMP})
