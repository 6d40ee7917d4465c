# The CLAP layer's share of a block: processBlock alone against the CLAP
# process call, with and without host parameter events.
add_executable(tamberlune_clap_bench ${CMAKE_CURRENT_LIST_DIR}/ClapProcessBenchmarks.cpp)
target_link_libraries(tamberlune_clap_bench PRIVATE tamberlune_clap_layer tamberlune_shared benchmark::benchmark)
