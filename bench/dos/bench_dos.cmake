# The DOS programs' benchmark; run by hand (build/bench/bench_dos), not by
# ctest. Only where the DOS programs are built.
if(TARGET dos_test_programs)
  add_executable(bench_dos ${CMAKE_CURRENT_LIST_DIR}/bench_dos.cpp ${PROJECT_SOURCE_DIR}/tests/dos/dosbox_runner.cpp)
  target_link_libraries(bench_dos PRIVATE test_processes)
  target_compile_definitions(bench_dos PRIVATE
    DOSBOX="${DOSBOX}" INTRO_EXE="${DOS_OUTPUT_DIR}/INTRO.EXE" BASEPTCH_EXE="${DOS_OUTPUT_DIR}/BASEPTCH.EXE"
    TEST_PROGRAMS_DIR="${PROJECT_BINARY_DIR}/tests/dos" RUNS_DIR="${CMAKE_CURRENT_BINARY_DIR}/dos_runs")
  add_dependencies(bench_dos dos_programs dos_test_programs)
endif()
