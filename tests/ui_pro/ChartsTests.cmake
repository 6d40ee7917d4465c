# Spectrum and THD charts, the multiband overlay and the level meters.
tamberlune_add_juce_test(tamberlune_ui_pro_charts_tests
  ${CMAKE_CURRENT_LIST_DIR}/SpectrumChartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/THDChartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultibandChartOverlayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetersTest.cpp)

# Pictures of the charts and meters for a look by eye, written to <build>/snapshots.
add_executable(tamberlune_ui_pro_charts_snapshots ${CMAKE_CURRENT_LIST_DIR}/ChartsSnapshots.cpp)
target_link_libraries(tamberlune_ui_pro_charts_snapshots PRIVATE tamberlune_shared)
add_test(NAME tamberlune_ui_pro_charts_snapshots
  COMMAND tamberlune_ui_pro_charts_snapshots ${CMAKE_BINARY_DIR}/snapshots)
set_tests_properties(tamberlune_ui_pro_charts_snapshots PROPERTIES LABELS display)
