# Header commands, footer telemetry and the support panel of the editor:
# a real processor and its editor, off-screen.
tamberlune_add_juce_test(tamberlune_editor_chrome_tests
  ${CMAKE_CURRENT_LIST_DIR}/HeaderCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FooterTelemetryTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupportPanelHostingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PastedParameterTextTest.cpp)

# Copy and paste of the parameter state need an X display for the clipboard.
add_executable(tamberlune_editor_chrome_display_tests ${CMAKE_CURRENT_LIST_DIR}/ClipboardCommandsTest.cpp)
target_link_libraries(tamberlune_editor_chrome_display_tests PRIVATE
  tamberlune_shared tamberlune_juce_test_main GTest::gtest)
gtest_discover_tests(tamberlune_editor_chrome_display_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS display RESOURCE_LOCK x_clipboard)
