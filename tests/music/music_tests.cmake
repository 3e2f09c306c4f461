# The FM card, the module player and the song.
add_executable(fm_chip_test ${CMAKE_CURRENT_LIST_DIR}/../platform/fm_chip_test.cpp)
target_link_libraries(fm_chip_test PRIVATE music platform_hsc platform_emulated GTest::gtest_main)
gtest_discover_tests(fm_chip_test)

add_executable(hsc_player_test ${CMAKE_CURRENT_LIST_DIR}/../platform/hsc_player_test.cpp)
target_link_libraries(hsc_player_test PRIVATE platform_hsc platform_emulated GTest::gtest_main)
gtest_discover_tests(hsc_player_test)
