# Filters, shaper, oversampler, output stage, guard and lane engine.
list(APPEND TAMBERLUNE_DSP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EngineMath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Biquad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkwitzRileyCrossover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DcBlocker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnePoleSmoother.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputStage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputGuard.cpp
)
list(APPEND TAMBERLUNE_DSP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/HalfbandStage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Oversampler.cpp
)
# Lane engine, lane routing and block levels.
list(APPEND TAMBERLUNE_DSP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AlignmentDelay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreeBandSplitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaneAnalysisTaps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaneEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaneRouter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlockLevelMeter.cpp
)
list(APPEND TAMBERLUNE_DSP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Langevin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JilesAthertonShaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaperBank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaperKernelSse2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaperKernelAvx2.cpp
)
