# scripts/run-intro --dos refuses, in one line with exit code 2, what it
# cannot do: other arguments, and no display for DOSBox. It runs from a
# copy whose scripts/setup only reports that it was reached, so that a
# refusal that fails installs and builds nothing.
#   -DSCRIPT=scripts/run-intro -DWORK_DIR=
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SCRIPT} DESTINATION ${WORK_DIR}/scripts)
file(WRITE ${WORK_DIR}/scripts/setup "#!/bin/sh\necho 'run-intro went on to install' >&2\nexit 1\n")
file(CHMOD ${WORK_DIR}/scripts/setup PERMISSIONS OWNER_READ OWNER_EXECUTE)
set(run_intro ${WORK_DIR}/scripts/run-intro)

function(expect_refusal message)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 2 OR NOT output STREQUAL "" OR NOT errors STREQUAL "run-intro: ${message}\n")
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: exit ${result}, output '${output}', errors '${errors}'")
  endif()
endfunction()

expect_refusal("--dos takes no other arguments" ${CMAKE_COMMAND} -E env DISPLAY=:0 ${run_intro} --dos --version)
expect_refusal("DOSBox cannot open a window (DISPLAY is not set)" ${CMAKE_COMMAND} -E env --unset=DISPLAY ${run_intro} --dos)
file(REMOVE_RECURSE ${WORK_DIR})
