# Component library tests: off-screen, inside one JUCE GUI initialiser.
tamberlune_add_juce_test(tamberlune_ui_pro_tests
  ${CMAKE_CURRENT_LIST_DIR}/DesignTokensTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PaintingPrimitivesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InsetPlateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceComponentsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackdropTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BarsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResizeHandleLookAndFeelTest.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/KnobsTests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HeaderTests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/FooterTests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ChartsTests.cmake)
