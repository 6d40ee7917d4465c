# The editor's lane panels, knob groups, global column and curve views, on a
# real processor and its editor, off-screen.
tamberlune_add_juce_test(tamberlune_editor_content_tests
  ${CMAKE_CURRENT_LIST_DIR}/LanePanelsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorRepaintTest.cpp)
