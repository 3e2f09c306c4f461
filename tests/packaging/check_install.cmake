# Installs the build into a fresh prefix and compares the files there with
# the list of what an install should hold (WITH_DOS: the build has the DOS
# programs).
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()
execute_process(COMMAND ${PREFIX}/bin/vurkpent-intro --version OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "intro [0-9]")
  message(FATAL_ERROR "the installed intro answers --version with '${version}'")
endif()
file(REMOVE_RECURSE ${PREFIX})
