# FFT, spectrum analyser, X-Y loop capture and THD analyser.
add_executable(tamberlune_analysis_bench ${CMAKE_CURRENT_LIST_DIR}/analysis/AnalysisTickBenchmarks.cpp)
target_link_libraries(tamberlune_analysis_bench PRIVATE tamberlune_dsp benchmark::benchmark)
target_compile_options(tamberlune_analysis_bench PRIVATE -Wall -Wextra)
