# Lane engine: paths, timing, band split, routing of one lane.
add_executable(tamberlune_lane_tests
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LanePathTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneRestTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneTimingTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneParameterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneRouterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/LaneContinuityTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lane/BlockLevelMeterTests.cpp
)
target_link_libraries(tamberlune_lane_tests PRIVATE tamberlune_dsp GTest::gtest_main)
target_include_directories(tamberlune_lane_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/lane)
target_compile_options(tamberlune_lane_tests PRIVATE -Wall -Wextra)
gtest_discover_tests(tamberlune_lane_tests DISCOVERY_MODE PRE_TEST)

# Cache, lanes and meters across threads under ThreadSanitizer: the engine
# sources are compiled again into this one program with the sanitizer.
if(TAMBERLUNE_TSAN_TESTS)
  set(TAMBERLUNE_DSP_SOURCES "")
  set(TAMBERLUNE_ANALYSIS_SOURCES "")
  include(${TAMBERLUNE_ROOT}/engine/ParameterTableSources.cmake)
  include(${TAMBERLUNE_ROOT}/engine/DspSources.cmake)
  include(${TAMBERLUNE_ROOT}/engine/AnalysisSources.cmake)
  add_executable(tamberlune_audio_path_race
    ${CMAKE_CURRENT_LIST_DIR}/lane/AudioPathRaceTest.cpp
    ${TAMBERLUNE_DSP_SOURCES}
    ${TAMBERLUNE_ANALYSIS_SOURCES})
  target_include_directories(tamberlune_audio_path_race PRIVATE ${TAMBERLUNE_ROOT}/engine)
  target_compile_options(tamberlune_audio_path_race PRIVATE -fsanitize=thread -g -O1)
  target_link_options(tamberlune_audio_path_race PRIVATE -fsanitize=thread)
  find_package(Threads REQUIRED)
  target_link_libraries(tamberlune_audio_path_race PRIVATE Threads::Threads)
  add_test(NAME AudioPathRace.UnderThreadSanitizer COMMAND tamberlune_audio_path_race)
  set_tests_properties(AudioPathRace.UnderThreadSanitizer PROPERTIES
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:exitcode=66"
    TIMEOUT 300)
endif()
