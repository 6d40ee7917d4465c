# The product's editor window.
list(APPEND TAMBERLUNE_EDITOR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ProductInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TamberluneAudioProcessorEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TamberluneAudioProcessorEditorCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TamberluneAudioProcessorEditorFooter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TamberluneAudioProcessorEditorSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FactoryPresetItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeaderMenuItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PastedParameterText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SupportSystemInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TamberluneAudioProcessorEditorLanes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TamberluneAudioProcessorEditorCurves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaneOuterPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProductControlArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurveView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClickThroughBandOverlay.cpp
)
