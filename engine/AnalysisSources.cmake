# FFT, spectrum analyser, X-Y loop capture and THD analyser.
list(APPEND TAMBERLUNE_ANALYSIS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Fft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HannWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FftFrameAnalyser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpectrumDisplayMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpectrumAnalyser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XYLoopCapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HarmonicAnalyser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/THDAnalyser.cpp
)
