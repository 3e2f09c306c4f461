# The window front end: its logic without a display, and `intro` in a window
# on a virtual X display (skipped where none can be started).

add_executable(window_logic_test ${CMAKE_CURRENT_LIST_DIR}/window_logic_test.cpp)
target_link_libraries(window_logic_test PRIVATE platform_window GTest::gtest_main)
gtest_discover_tests(window_logic_test)

find_package(X11 REQUIRED)
add_executable(window_end_to_end_test ${CMAKE_CURRENT_LIST_DIR}/window_end_to_end_test.cpp)
target_link_libraries(window_end_to_end_test PRIVATE X11::X11 PNG::PNG GTest::gtest_main)
target_compile_definitions(window_end_to_end_test PRIVATE INTRO_PATH="$<TARGET_FILE:intro>")
add_dependencies(window_end_to_end_test intro)
gtest_discover_tests(window_end_to_end_test PROPERTIES TIMEOUT 60)
