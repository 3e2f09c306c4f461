# The FM card, the module player and the song.
add_executable(fm_chip_test ${CMAKE_CURRENT_LIST_DIR}/../platform/fm_chip_test.cpp)
target_link_libraries(fm_chip_test PRIVATE music platform_hsc platform_emulated GTest::gtest_main)
gtest_discover_tests(fm_chip_test)

add_executable(hsc_player_test ${CMAKE_CURRENT_LIST_DIR}/../platform/hsc_player_test.cpp)
target_link_libraries(hsc_player_test PRIVATE platform_hsc platform_emulated GTest::gtest_main)
gtest_discover_tests(hsc_player_test)

add_executable(song_test ${CMAKE_CURRENT_LIST_DIR}/song_test.cpp)
target_link_libraries(song_test PRIVATE song_score music GTest::gtest_main)
target_compile_definitions(song_test PRIVATE
  SONG_SCORE="${PROJECT_SOURCE_DIR}/tools/song/intro_song.score"
  SONG_MODULE="${PROJECT_SOURCE_DIR}/music/song.hsc")
gtest_discover_tests(song_test)

pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_executable(wav_recording_test ${CMAKE_CURRENT_LIST_DIR}/wav_recording_test.cpp)
target_link_libraries(wav_recording_test PRIVATE PkgConfig::SNDFILE GTest::gtest_main)
target_compile_definitions(wav_recording_test PRIVATE
  INTRO_BINARY="$<TARGET_FILE:intro>" OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
add_dependencies(wav_recording_test intro)
gtest_discover_tests(wav_recording_test)
