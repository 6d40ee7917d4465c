# Component library tests: off-screen, inside one JUCE GUI initialiser.
add_executable(tamberlune_ui_pro_tests
  ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesignTokensTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaintingPrimitivesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InsetPlateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BarsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResizeHandleLookAndFeelTest.cpp)
target_link_libraries(tamberlune_ui_pro_tests PRIVATE tamberlune_shared GTest::gtest)
gtest_discover_tests(tamberlune_ui_pro_tests DISCOVERY_MODE PRE_TEST)
