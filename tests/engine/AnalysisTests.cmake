# FFT, spectrum analyser, X-Y loop capture and THD analyser.
set(TAMBERLUNE_ANALYSIS_TEST_DIR ${CMAKE_CURRENT_LIST_DIR}/analysis)

add_executable(tamberlune_analysis_tests
  ${CMAKE_CURRENT_LIST_DIR}/audio/AllocationCounter.cpp
  ${TAMBERLUNE_ANALYSIS_TEST_DIR}/FftTests.cpp
  ${TAMBERLUNE_ANALYSIS_TEST_DIR}/SpectrumAnalyserTests.cpp
  ${TAMBERLUNE_ANALYSIS_TEST_DIR}/XYLoopCaptureTests.cpp
  ${TAMBERLUNE_ANALYSIS_TEST_DIR}/HarmonicAnalyserTests.cpp
  ${TAMBERLUNE_ANALYSIS_TEST_DIR}/THDAnalyserTests.cpp)
target_link_libraries(tamberlune_analysis_tests PRIVATE tamberlune_dsp GTest::gtest_main)
target_include_directories(tamberlune_analysis_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/audio)
target_compile_options(tamberlune_analysis_tests PRIVATE -Wall -Wextra)
gtest_discover_tests(tamberlune_analysis_tests DISCOVERY_MODE PRE_TEST)

# Ring stress under ThreadSanitizer: the analyser sources are compiled again
# into this one program with the sanitizer, nothing else is.
if(TAMBERLUNE_TSAN_TESTS)
  set(TAMBERLUNE_ANALYSIS_SOURCES "")
  include(${TAMBERLUNE_ROOT}/engine/AnalysisSources.cmake)
  add_executable(tamberlune_analysis_ring_stress
    ${TAMBERLUNE_ANALYSIS_TEST_DIR}/AnalysisRingStressTest.cpp
    ${TAMBERLUNE_ANALYSIS_SOURCES})
  target_include_directories(tamberlune_analysis_ring_stress PRIVATE ${TAMBERLUNE_ROOT}/engine)
  target_compile_options(tamberlune_analysis_ring_stress PRIVATE -fsanitize=thread -g -O1 -Wall -Wextra)
  target_link_options(tamberlune_analysis_ring_stress PRIVATE -fsanitize=thread)
  find_package(Threads REQUIRED)
  target_link_libraries(tamberlune_analysis_ring_stress PRIVATE Threads::Threads)
  add_test(NAME AnalysisRingStress.UnderThreadSanitizer COMMAND tamberlune_analysis_ring_stress)
  set_tests_properties(AnalysisRingStress.UnderThreadSanitizer PROPERTIES
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:exitcode=66"
    TIMEOUT 300)
endif()

# The analysers inside a real processor: preparation and the lanes' taps.
if(TAMBERLUNE_WITH_JUCE)
  add_executable(tamberlune_analysis_tap_tests
    ${TAMBERLUNE_ANALYSIS_TEST_DIR}/AnalysisTapTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio/AudioPathTestSupport.cpp)
  target_link_libraries(tamberlune_analysis_tap_tests PRIVATE tamberlune_shared tamberlune_juce_test_main GTest::gtest)
  target_include_directories(tamberlune_analysis_tap_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/audio)
  gtest_discover_tests(tamberlune_analysis_tap_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endif()
