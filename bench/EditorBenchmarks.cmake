# Editor painting cost.
add_executable(tamberlune_editor_bench ${CMAKE_CURRENT_LIST_DIR}/EditorPaintBenchmark.cpp)
target_link_libraries(tamberlune_editor_bench PRIVATE tamberlune_gui_bench_main tamberlune_shared benchmark::benchmark)
# The message thread's CPU share with the editor in a real window, with and without audio.
add_executable(tamberlune_editor_hosting_bench ${CMAKE_CURRENT_LIST_DIR}/EditorHostingBenchmark.cpp)
target_link_libraries(tamberlune_editor_hosting_bench PRIVATE tamberlune_gui_bench_main tamberlune_shared benchmark::benchmark)
include(${CMAKE_CURRENT_LIST_DIR}/ChromeBenchmarks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ContentBenchmarks.cmake)
