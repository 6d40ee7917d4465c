# The component library.
list(APPEND TAMBERLUNE_UI_PRO_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/style/DesignTokens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/style/FontFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/primitives/GrainTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/primitives/PaintingPrimitives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/primitives/InsetPlate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/primitives/RootBackground.cpp
  ${CMAKE_CURRENT_LIST_DIR}/primitives/SectionTitle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/primitives/SidePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout/ItemStrip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout/HeaderBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout/FooterBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chrome/MakerLogo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chrome/ResizeHandleLookAndFeel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/KnobControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/ToggleButtonFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/LinkIconButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/OnOffButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/PowerButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/ScaffoldPanelStyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/GainRowLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/LaneStackPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/GlobalIoPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/InputOutputPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls/EffectEditorScaffold.cpp
)
