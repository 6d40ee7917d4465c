# Programs that load the built Tamberlune.vst3 through JUCE's VST3 hosting.
tamberlune_add_host_test(tamberlune_vst3_host_tests
  ${CMAKE_CURRENT_LIST_DIR}/Vst3ModuleTest.cpp)

# Automation of linked parameters from several threads of a host.
tamberlune_add_host_test(tamberlune_vst3_linked_automation_host_tests
  ${CMAKE_CURRENT_LIST_DIR}/LinkedAutomationHostTest.cpp)

# The audio road through the loaded module: programs, latency, sound.
tamberlune_add_host_test(tamberlune_vst3_audio_host_tests
  ${CMAKE_CURRENT_LIST_DIR}/AudioRoadHostTest.cpp)

# The loaded module follows the per-user engine-mode file; HOME points at a folder
# of its own so the user's real file is never touched.
tamberlune_add_host_test(tamberlune_vst3_engine_mode_host_tests
  ${CMAKE_CURRENT_LIST_DIR}/EngineModeHostTest.cpp)
set_tests_properties(tamberlune_vst3_engine_mode_host_tests PROPERTIES
  ENVIRONMENT "HOME=${CMAKE_CURRENT_BINARY_DIR}/engine-mode-home")
