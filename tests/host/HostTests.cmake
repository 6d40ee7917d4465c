# Programs that load the built Tamberlune.vst3 through JUCE's VST3 hosting.
tamberlune_add_host_test(tamberlune_vst3_host_tests
  ${CMAKE_CURRENT_LIST_DIR}/Vst3ModuleTest.cpp)

# The audio road through the loaded module: programs, latency, sound.
tamberlune_add_host_test(tamberlune_vst3_audio_host_tests
  ${CMAKE_CURRENT_LIST_DIR}/AudioRoadHostTest.cpp)
