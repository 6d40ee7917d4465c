# Parameter set, parameter core, processor and factory programs (JUCE).
list(APPEND TAMBERLUNE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ParameterText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExactParameterRange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FiniteBoolParameter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FiniteFloatParameter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TamberluneCore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserStepRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateBlobValidator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TamberluneAudioProcessor.cpp
)
