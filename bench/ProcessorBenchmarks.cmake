# processBlock at every quality and routing, and the cost of silence after a tone.
add_executable(tamberlune_processor_bench ${CMAKE_CURRENT_LIST_DIR}/ProcessBlockBenchmarks.cpp)
target_link_libraries(tamberlune_processor_bench PRIVATE tamberlune_shared benchmark::benchmark)
