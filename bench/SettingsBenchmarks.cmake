# The engine mode's per-block transport check and the mode file's periodic look.
add_executable(tamberlune_settings_bench ${CMAKE_CURRENT_LIST_DIR}/EngineModeBenchmarks.cpp)
target_link_libraries(tamberlune_settings_bench PRIVATE tamberlune_shared benchmark::benchmark)
