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

# Both modules under a plain host of our own (dlopen and the formats' own
# interfaces, no JUCE on the host side): what a scanner or host does with the
# binaries, including the VST3 wrapper's own reads that JUCE's host side never
# lets through.
add_library(tamberlune_plain_host STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PlainVst3Module.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlainClapModule.cpp)
target_include_directories(tamberlune_plain_host SYSTEM PUBLIC
  ${TAMBERLUNE_JUCE_DIR}/modules/juce_audio_processors/format_types/VST3_SDK
  ${TAMBERLUNE_CLAP_HEADERS})
target_compile_definitions(tamberlune_plain_host PUBLIC
  TAMBERLUNE_VST3_BINARY="$<TARGET_FILE:Tamberlune_VST3>"
  TAMBERLUNE_CLAP_BINARY="$<TARGET_FILE:Tamberlune_CLAP>")
target_link_libraries(tamberlune_plain_host PUBLIC ${CMAKE_DL_LIBS})
add_dependencies(tamberlune_plain_host Tamberlune_VST3 Tamberlune_CLAP)

add_executable(tamberlune_module_scan_child ${CMAKE_CURRENT_LIST_DIR}/ModuleScanChild.cpp)
target_link_libraries(tamberlune_module_scan_child PRIVATE tamberlune_plain_host)

add_executable(tamberlune_module_lifetime_tests ${CMAKE_CURRENT_LIST_DIR}/ModuleLifetimeTest.cpp)
target_link_libraries(tamberlune_module_lifetime_tests PRIVATE tamberlune_plain_host GTest::gtest_main)
target_compile_definitions(tamberlune_module_lifetime_tests PRIVATE
  TAMBERLUNE_SCAN_CHILD="$<TARGET_FILE:tamberlune_module_scan_child>")
add_dependencies(tamberlune_module_lifetime_tests tamberlune_module_scan_child)
gtest_discover_tests(tamberlune_module_lifetime_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 600)

add_executable(tamberlune_vst3_state_fuzz_tests ${CMAKE_CURRENT_LIST_DIR}/Vst3StateFuzzTest.cpp)
target_link_libraries(tamberlune_vst3_state_fuzz_tests PRIVATE tamberlune_plain_host GTest::gtest_main)
gtest_discover_tests(tamberlune_vst3_state_fuzz_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 600)
