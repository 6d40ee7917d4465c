# Painting the spectrum and THD charts, the band overlay and the meters.
add_executable(tamberlune_charts_bench ${CMAKE_CURRENT_LIST_DIR}/ChartsPaintBenchmarks.cpp)
target_link_libraries(tamberlune_charts_bench PRIVATE tamberlune_gui_bench_main tamberlune_shared benchmark::benchmark)
