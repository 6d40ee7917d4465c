# Parameter set, parameter core and processor.
tamberlune_add_juce_test(tamberlune_core_tests
  ${CMAKE_CURRENT_LIST_DIR}/ParameterSetTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterCoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkedWritesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateRestoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProcessorFrameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FactoryProgramTest.cpp)
