# The editor's lane content: curve view paints, timer ticks, recolouring and band rebinding.
add_executable(tamberlune_editor_content_bench ${CMAKE_CURRENT_LIST_DIR}/EditorContentBenchmarks.cpp)
target_link_libraries(tamberlune_editor_content_bench PRIVATE tamberlune_gui_bench_main tamberlune_shared benchmark::benchmark)
