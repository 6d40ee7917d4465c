# Painting and feeding the footer tiles, the oversampling list and the support panel.
add_executable(tamberlune_footer_bench ${CMAKE_CURRENT_LIST_DIR}/FooterPaintBenchmarks.cpp)
target_link_libraries(tamberlune_footer_bench PRIVATE tamberlune_gui_bench_main tamberlune_shared benchmark::benchmark)
