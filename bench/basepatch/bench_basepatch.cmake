# The patcher on eight records and on a 1 MiB file.
add_executable(bench_basepatch ${CMAKE_CURRENT_LIST_DIR}/bench_basepatch.cpp)
target_link_libraries(bench_basepatch PRIVATE program_runner platform_files platform_terminal benchmark::benchmark)
target_compile_definitions(bench_basepatch PRIVATE BASEPATCH_BINARY="$<TARGET_FILE:basepatch>")
add_dependencies(bench_basepatch basepatch)
