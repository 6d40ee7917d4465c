# Painting and re-synchronising the knob and the effect editor scaffold.
add_executable(tamberlune_knobs_bench ${CMAKE_CURRENT_LIST_DIR}/KnobsPaintBenchmarks.cpp)
target_link_libraries(tamberlune_knobs_bench PRIVATE tamberlune_gui_bench_main tamberlune_shared benchmark::benchmark)
