# Engine mode and settings scope (JUCE core/events).
list(APPEND TAMBERLUNE_SETTINGS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EngineMode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsFileAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineModeSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineModeController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsScopeManager.cpp
)
