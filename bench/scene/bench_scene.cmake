# The scene's benchmark; run by hand (build/bench/bench_scene), not by ctest.
add_executable(bench_scene ${CMAKE_CURRENT_LIST_DIR}/bench_scene.cpp)
target_link_libraries(bench_scene PRIVATE scene vga platform_emulated benchmark::benchmark)
