# Editor frame tests: a real processor and its editor, off-screen.
tamberlune_add_juce_test(tamberlune_editor_tests ${CMAKE_CURRENT_LIST_DIR}/EditorFrameTest.cpp)

# Pictures of the editor at the smallest, design and largest sizes, written
# into the build tree (snapshots/) for people to look at.
add_executable(tamberlune_editor_snapshot ${CMAKE_CURRENT_LIST_DIR}/EditorSnapshot.cpp)
target_link_libraries(tamberlune_editor_snapshot PRIVATE tamberlune_shared)
add_test(NAME editor_snapshots
  COMMAND tamberlune_editor_snapshot ${CMAKE_BINARY_DIR}/snapshots)
set_tests_properties(editor_snapshots PROPERTIES LABELS display)

# The editor of the built VST3 module, opened and closed by a host.
tamberlune_add_host_test(tamberlune_vst3_editor_host_tests ${CMAKE_CURRENT_LIST_DIR}/Vst3EditorHostTest.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/ChromeTests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ContentTests.cmake)
