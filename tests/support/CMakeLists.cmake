# Shared pieces of the test programs.

# Entry point for tests built on the plug-in's shared code.
add_library(tamberlune_juce_test_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/JuceTestMain.cpp)
target_link_libraries(tamberlune_juce_test_main PRIVATE tamberlune_shared GTest::gtest)

# A second, separate JUCE build for programs that host the built modules as a host
# would: it holds JUCE's VST3 hosting, which the plug-in itself must not carry.
# Compiled once and shared by every hosting test.
add_library(tamberlune_host_juce STATIC ${CMAKE_CURRENT_LIST_DIR}/HostJuceModules.cpp)
target_link_libraries(tamberlune_host_juce PRIVATE
  juce::juce_audio_processors juce::juce_gui_extra juce::juce_audio_utils)
target_link_libraries(tamberlune_host_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
set(_host_defs
  JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_LADSPA=0 JUCE_PLUGINHOST_LV2=0
  JUCE_STANDALONE_APPLICATION=1 JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0
  JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0 JUCE_MODAL_LOOPS_PERMITTED=0
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
target_compile_definitions(tamberlune_host_juce PUBLIC ${_host_defs})
add_library(tamberlune_host_support INTERFACE)
target_link_libraries(tamberlune_host_support INTERFACE tamberlune_host_juce GTest::gtest)
target_include_directories(tamberlune_host_support INTERFACE
  $<TARGET_PROPERTY:tamberlune_host_juce,INCLUDE_DIRECTORIES> ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(tamberlune_host_support INTERFACE
  $<TARGET_PROPERTY:tamberlune_host_juce,COMPILE_DEFINITIONS>)

# Adds a hosting test program; its sources find the built VST3 bundle through
# TAMBERLUNE_VST3_BUNDLE_PATH.
function(tamberlune_add_host_test name)
  add_executable(${name} ${ARGN} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/HostTestMain.cpp ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/HostedPlugin.cpp)
  target_link_libraries(${name} PRIVATE tamberlune_host_support)
  add_dependencies(${name} Tamberlune_VST3)
  target_compile_definitions(${name} PRIVATE
    TAMBERLUNE_VST3_BUNDLE_PATH="$<TARGET_FILE_DIR:Tamberlune_VST3>/../..")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "host;display" TIMEOUT 600)
endfunction()

# Adds a test program built on the plug-in's shared code (JUCE's modules are not
# compiled again) and registers its cases with CTest.
function(tamberlune_add_juce_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE tamberlune_shared tamberlune_juce_test_main GTest::gtest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
