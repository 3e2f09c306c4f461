# Checks the committed artwork: that the tools still make exactly these
# bytes, and that the embedded data keep the layout the intro reads.
add_executable(assets_test ${CMAKE_CURRENT_LIST_DIR}/assets_test.cpp)
target_link_libraries(assets_test PRIVATE scene_assets GTest::gtest_main)
target_compile_definitions(assets_test PRIVATE
  COMMITTED_ASSETS_DIR="${PROJECT_SOURCE_DIR}/scene/assets"
  REGENERATED_ASSETS_DIR="${REGENERATED_ASSETS_DIR}")
add_dependencies(assets_test regenerate_assets)
gtest_discover_tests(assets_test)
