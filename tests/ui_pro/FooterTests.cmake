# Footer read-outs, the oversampling control, the slide-in overlay and the support panel.
tamberlune_add_juce_test(tamberlune_ui_pro_footer_tests
  ${CMAKE_CURRENT_LIST_DIR}/FooterReadoutsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OversamplingControlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SlideInOverlayTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupportDiagnosticsPanelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopLauncherTest.cpp)

# The support panel's clipboard and save dialog need an X display (the dialog
# also a window manager; without one its test is skipped).
add_executable(tamberlune_ui_pro_footer_display_tests ${CMAKE_CURRENT_LIST_DIR}/SupportPanelClipboardTest.cpp)
target_link_libraries(tamberlune_ui_pro_footer_display_tests PRIVATE
  tamberlune_shared tamberlune_juce_test_main GTest::gtest X11)
gtest_discover_tests(tamberlune_ui_pro_footer_display_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS display RESOURCE_LOCK x_clipboard)

# Pictures of the footer tiles, the list, the overlay and the support panel, written to <build>/snapshots.
add_executable(tamberlune_ui_pro_footer_snapshots ${CMAKE_CURRENT_LIST_DIR}/FooterSnapshots.cpp)
target_link_libraries(tamberlune_ui_pro_footer_snapshots PRIVATE tamberlune_shared)
add_test(NAME tamberlune_ui_pro_footer_snapshots
  COMMAND tamberlune_ui_pro_footer_snapshots ${CMAKE_BINARY_DIR}/snapshots)
set_tests_properties(tamberlune_ui_pro_footer_snapshots PROPERTIES LABELS display)
