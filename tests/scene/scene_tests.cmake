# The palette fades and the scene, run in-process on the emulated PC.
add_library(scene_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/screen_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_pictures.cpp)
target_link_libraries(scene_test_support PUBLIC scene vga platform_host platform_emulated GTest::gtest)

add_executable(palette_fades_test ${CMAKE_CURRENT_LIST_DIR}/../vga/palette_fades_test.cpp)
target_link_libraries(palette_fades_test PRIVATE scene_test_support GTest::gtest_main)
gtest_discover_tests(palette_fades_test)

add_executable(scene_test
  ${CMAKE_CURRENT_LIST_DIR}/title_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wobble_band_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/collapse_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_run_test.cpp)
target_link_libraries(scene_test PRIVATE scene_test_support GTest::gtest_main)
gtest_discover_tests(scene_test)

add_executable(intro_scene_test ${CMAKE_CURRENT_LIST_DIR}/intro_scene_test.cpp)
target_link_libraries(intro_scene_test PRIVATE scene_test_support GTest::gtest_main)
target_compile_definitions(intro_scene_test PRIVATE INTRO_BINARY="$<TARGET_FILE:intro>")
add_dependencies(intro_scene_test intro)
gtest_discover_tests(intro_scene_test)
