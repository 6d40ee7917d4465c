# The processor's audio path: routing, meters, latency, host blocks and bypass,
# and a heap-allocation count around processBlock.
tamberlune_add_juce_test(tamberlune_audio_path_tests
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioPathTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioPathTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/AllocationCounter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/ProcessBlockAllocationTest.cpp)
target_include_directories(tamberlune_audio_path_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/audio)
