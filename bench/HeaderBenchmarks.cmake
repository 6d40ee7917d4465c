# Painting and refreshing the header controls, the menu list and the preset browser,
# and filtering and sorting the preset list.
add_executable(tamberlune_header_bench ${CMAKE_CURRENT_LIST_DIR}/HeaderPaintBenchmarks.cpp)
target_link_libraries(tamberlune_header_bench PRIVATE tamberlune_gui_bench_main tamberlune_shared benchmark::benchmark)
