# Program code is written as the DOS programs were, so that the same sources
# also build for real-mode DOS: no exceptions, no RTTI, and of the platform
# only the program-facing headers in platform/api/. Program targets link
# `program_code` privately and nothing that carries the repository root, so
# their include root is a folder that holds only the program subsystems and
# platform/api: a machine or host header cannot even be found from there.
set(PROGRAM_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/program_include)
file(MAKE_DIRECTORY ${PROGRAM_INCLUDE_ROOT}/platform)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/platform/api ${PROGRAM_INCLUDE_ROOT}/platform/api SYMBOLIC)
foreach(subsystem intro vga scene music basepatch)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${subsystem} ${PROGRAM_INCLUDE_ROOT}/${subsystem} SYMBOLIC)
endforeach()

add_library(program_code INTERFACE)
target_include_directories(program_code INTERFACE ${PROGRAM_INCLUDE_ROOT})
target_compile_options(program_code INTERFACE -fno-exceptions -fno-rtti)

# The same fence as a check of the sources themselves, so that a relative or
# absolute path around it fails the build too: each program source may
# include <stdint.h>, platform/api/, its own program's subsystems and the
# scene's assets, and nothing else.
file(GLOB_RECURSE PROGRAM_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/intro/*.cpp ${PROJECT_SOURCE_DIR}/intro/*.h
  ${PROJECT_SOURCE_DIR}/vga/*.cpp ${PROJECT_SOURCE_DIR}/vga/*.h
  ${PROJECT_SOURCE_DIR}/scene/*.cpp ${PROJECT_SOURCE_DIR}/scene/*.h
  ${PROJECT_SOURCE_DIR}/music/*.cpp ${PROJECT_SOURCE_DIR}/music/*.h
  ${PROJECT_SOURCE_DIR}/basepatch/*.cpp ${PROJECT_SOURCE_DIR}/basepatch/*.h
  ${PROJECT_SOURCE_DIR}/platform/hsc/*.cpp)
set(PROGRAM_INCLUDES_CHECKED ${PROJECT_BINARY_DIR}/program_includes_checked)
add_custom_command(
  OUTPUT ${PROGRAM_INCLUDES_CHECKED}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} "-DSOURCES=${PROGRAM_SOURCES}"
          -DSTAMP=${PROGRAM_INCLUDES_CHECKED} -P ${PROJECT_SOURCE_DIR}/cmake/check_program_includes.cmake
  DEPENDS ${PROGRAM_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/check_program_includes.cmake
  COMMENT "Checking what the program sources include"
  VERBATIM)
add_custom_target(program_includes DEPENDS ${PROGRAM_INCLUDES_CHECKED})
add_dependencies(program_code program_includes)
