# Filters, shaper and oversampler; the plain references live beside the tests.
add_executable(tamberlune_dsp_bench
  ${CMAKE_CURRENT_LIST_DIR}/ShaperBenchmarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OversamplerBenchmarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplitterBenchmarks.cpp
)
target_link_libraries(tamberlune_dsp_bench PRIVATE tamberlune_dsp benchmark::benchmark_main)
target_include_directories(tamberlune_dsp_bench PRIVATE ${TAMBERLUNE_ROOT}/tests/engine)
target_compile_options(tamberlune_dsp_bench PRIVATE -Wall -Wextra)
