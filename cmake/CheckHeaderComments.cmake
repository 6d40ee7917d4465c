# Checks that every header of engine/, ui_pro/, editor/ and plugin/ says which
# thread calls it: some line of the header other than an include or a line of
# std:: code names a thread ("audio thread", "message thread only", "any thread",
# "[main-thread]" ...). Run as: cmake -DROOT=<source tree> -P CheckHeaderComments.cmake
# Prints every header that names no thread and fails if there is one.
cmake_minimum_required(VERSION 3.22)
if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source tree>")
endif()

file(GLOB_RECURSE headers RELATIVE "${ROOT}"
  "${ROOT}/engine/*.h" "${ROOT}/ui_pro/*.h" "${ROOT}/editor/*.h" "${ROOT}/plugin/*.h")
list(SORT headers)

set(silent 0)
foreach(header IN LISTS headers)
  file(STRINGS "${ROOT}/${header}" lines REGEX "[Tt]hreads?([^_A-Za-z(]|$)")
  set(says_thread FALSE)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^#include" AND NOT line MATCHES "std::")
      set(says_thread TRUE)
      break()
    endif()
  endforeach()
  if(NOT says_thread)
    message("${header}: says nowhere which thread calls it")
    math(EXPR silent "${silent} + 1")
  endif()
endforeach()

list(LENGTH headers total)
if(silent GREATER 0)
  message(FATAL_ERROR "${silent} of ${total} headers say nowhere which thread calls them")
endif()
message("every one of ${total} headers says which thread calls it")
