# Speed of the song's rendering; a benchmark, run by hand, not by ctest.
add_executable(song_benchmark ${CMAKE_CURRENT_LIST_DIR}/song_benchmark.cpp)
target_link_libraries(song_benchmark PRIVATE music platform_hsc test_processes benchmark::benchmark)
target_compile_definitions(song_benchmark PRIVATE
  SONG_MODULE="${PROJECT_SOURCE_DIR}/music/song.hsc" OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
