# Parameter ID tables, the cache and the factory programs (plain C++).
list(APPEND TAMBERLUNE_DSP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ParameterIds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FactoryPresets.cpp
)
