# Configures the project with BUILD_TESTING=OFF while CMake is told that
# GoogleTest, Google Benchmark and FreeType (the asset tools') cannot be
# found: a build to run and install must need none of them.
file(REMOVE_RECURSE ${BUILD_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -DBUILD_TESTING=OFF
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
          -DCMAKE_DISABLE_FIND_PACKAGE_Freetype=ON
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${BUILD_DIR})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring without testing failed: ${errors}")
endif()
