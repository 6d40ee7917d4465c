# Editor frame tests: a real processor and its editor, off-screen.
add_executable(tamberlune_editor_tests
  ${CMAKE_CURRENT_LIST_DIR}/../ui_pro/GuiTestMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorFrameTest.cpp)
target_link_libraries(tamberlune_editor_tests PRIVATE tamberlune_shared GTest::gtest)
gtest_discover_tests(tamberlune_editor_tests DISCOVERY_MODE PRE_TEST)

# Pictures of the editor at the smallest, design and largest sizes, written
# into the build tree (snapshots/) for people to look at.
add_executable(tamberlune_editor_snapshot ${CMAKE_CURRENT_LIST_DIR}/EditorSnapshot.cpp)
target_link_libraries(tamberlune_editor_snapshot PRIVATE tamberlune_shared)
add_test(NAME editor_snapshots
  COMMAND tamberlune_editor_snapshot ${CMAKE_BINARY_DIR}/snapshots)
set_tests_properties(editor_snapshots PROPERTIES LABELS display)
