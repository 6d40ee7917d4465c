# The product's editor window.
list(APPEND TAMBERLUNE_EDITOR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ProductInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TamberluneAudioProcessorEditor.cpp
)
