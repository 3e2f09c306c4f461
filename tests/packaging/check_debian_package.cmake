# Makes the Debian package of the build with CPack, compares its files with
# those of an install under /usr, runs lintian on it (no error allowed),
# and unpacks it into a folder of its own to run each program's --version
# there. Nothing is installed into the machine.
#   -DBUILD_DIR= -DWORK_DIR= -DWITH_DOS= -DVERSION= -DCHANGELOG= -DLINTIAN=
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${result}):\n${output}${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
run(cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
file(GLOB package ${WORK_DIR}/*.deb)
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} packages: ${package}")
endif()

# The files of the package, without its folders.
run(dpkg-deb --contents ${package})
string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n]\n" listed "${output}")
list(TRANSFORM listed REPLACE "^\\./usr/(.*)\n$" "\\1")
list(SORT listed)
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
if(NOT listed STREQUAL expected)
  message(FATAL_ERROR "the package holds:\n  ${listed}\nexpected:\n  ${expected}")
endif()

# dpkg-shlibdeps found what the intro links; the changelog's latest entry is
# this version.
run(dpkg-deb --field ${package} Version Depends)
if(NOT output MATCHES "^Version: ${VERSION}\n" OR NOT output MATCHES "libsdl2-2.0-0")
  message(FATAL_ERROR "the package's fields:\n${output}")
endif()
file(STRINGS ${CHANGELOG} latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^vurkpent \\(${VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with '${latest}', not version ${VERSION}")
endif()

run(${LINTIAN} --fail-on error ${package})

run(dpkg-deb -x ${package} ${WORK_DIR}/unpacked)
foreach(program vurkpent-intro vurkpent-basepatch)
  run(${WORK_DIR}/unpacked/usr/bin/${program} --version)
  if(NOT output MATCHES " ${VERSION}\n")
    message(FATAL_ERROR "the unpacked ${program} answers --version with '${output}'")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
