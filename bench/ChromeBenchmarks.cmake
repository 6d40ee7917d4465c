# The editor's header commands and footer refresh on the message thread.
add_executable(tamberlune_editor_chrome_bench ${CMAKE_CURRENT_LIST_DIR}/EditorChromeBenchmarks.cpp)
target_link_libraries(tamberlune_editor_chrome_bench PRIVATE tamberlune_gui_bench_main tamberlune_shared benchmark::benchmark)
