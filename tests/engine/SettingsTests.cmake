# Engine mode, settings scope and product information.
# One program whose main points HOME at a temporary folder before any settings
# singleton is made.
add_executable(tamberlune_settings_tests
  ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsTestMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings/EngineModeSettingsTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings/EngineModeControllerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings/SettingsScopeManagerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings/ProcessorEngineModeTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../editor/ProductInfoTests.cpp)
target_link_libraries(tamberlune_settings_tests PRIVATE tamberlune_shared GTest::gtest)
gtest_discover_tests(tamberlune_settings_tests DISCOVERY_MODE PRE_TEST)
