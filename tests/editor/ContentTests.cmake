# The editor's lane panels, knob groups, global column and curve views, on a
# real processor and its editor, off-screen.
tamberlune_add_juce_test(tamberlune_editor_content_tests
  ${CMAKE_CURRENT_LIST_DIR}/LanePanelsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UndoStepsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorRepaintTest.cpp)

# What the editor shows after state changes from outside, and which control
# gets a press where controls meet.
tamberlune_add_juce_test(tamberlune_editor_state_tests
  ${CMAKE_CURRENT_LIST_DIR}/DisplayFollowsStateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlReachabilityTest.cpp)

# Paste and the size cap need an X display: the clipboard and the screen.
add_executable(tamberlune_editor_on_screen_tests ${CMAKE_CURRENT_LIST_DIR}/EditorOnScreenTest.cpp)
target_link_libraries(tamberlune_editor_on_screen_tests PRIVATE
  tamberlune_shared tamberlune_juce_test_main GTest::gtest)
gtest_discover_tests(tamberlune_editor_on_screen_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS display RESOURCE_LOCK x_clipboard)
