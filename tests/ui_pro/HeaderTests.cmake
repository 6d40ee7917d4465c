# Header command controls, menu, preset selector and preset browser.
tamberlune_add_juce_test(tamberlune_ui_pro_header_tests
  ${CMAKE_CURRENT_LIST_DIR}/HeaderCommandControlsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuControlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PresetSelectorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PresetBrowserTest.cpp)

# Pictures of the header controls for a look by eye, written to <build>/snapshots.
add_executable(tamberlune_ui_pro_header_snapshots ${CMAKE_CURRENT_LIST_DIR}/HeaderSnapshots.cpp)
target_link_libraries(tamberlune_ui_pro_header_snapshots PRIVATE tamberlune_shared)
add_test(NAME tamberlune_ui_pro_header_snapshots
  COMMAND tamberlune_ui_pro_header_snapshots ${CMAKE_BINARY_DIR}/snapshots)
set_tests_properties(tamberlune_ui_pro_header_snapshots PROPERTIES LABELS display)
