# Knob, toggle buttons, scaffold panels and the parameter-bound editor scaffold.
tamberlune_add_juce_test(tamberlune_ui_pro_knobs_tests
  ${CMAKE_CURRENT_LIST_DIR}/KnobControlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToggleButtonsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScaffoldPanelsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectEditorScaffoldTest.cpp)

# Pictures of the controls for a look by eye, written to <build>/snapshots.
add_executable(tamberlune_ui_pro_knobs_snapshots ${CMAKE_CURRENT_LIST_DIR}/KnobsSnapshots.cpp)
target_link_libraries(tamberlune_ui_pro_knobs_snapshots PRIVATE tamberlune_shared)
add_test(NAME tamberlune_ui_pro_knobs_snapshots
  COMMAND tamberlune_ui_pro_knobs_snapshots ${CMAKE_BINARY_DIR}/snapshots)
set_tests_properties(tamberlune_ui_pro_knobs_snapshots PROPERTIES LABELS display)
