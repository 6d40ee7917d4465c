# Filters, shaper, oversampler, output stage and guard.
add_executable(tamberlune_dsp_tests
  ${CMAKE_CURRENT_LIST_DIR}/FilterTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputStageTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OversamplerTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaperTests.cpp
)
target_link_libraries(tamberlune_dsp_tests PRIVATE tamberlune_dsp GTest::gtest_main)
target_include_directories(tamberlune_dsp_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(tamberlune_dsp_tests PRIVATE -Wall -Wextra)
gtest_discover_tests(tamberlune_dsp_tests DISCOVERY_MODE PRE_TEST)
