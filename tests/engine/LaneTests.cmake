# Lane engine: paths, timing, band split, routing of one lane.
add_executable(tamberlune_lane_tests
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LanePathTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneTimingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneParameterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneRouterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/BlockLevelMeterTests.cpp
)
target_link_libraries(tamberlune_lane_tests PRIVATE tamberlune_dsp GTest::gtest_main)
target_include_directories(tamberlune_lane_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/lane)
target_compile_options(tamberlune_lane_tests PRIVATE -Wall -Wextra)
gtest_discover_tests(tamberlune_lane_tests DISCOVERY_MODE PRE_TEST)
