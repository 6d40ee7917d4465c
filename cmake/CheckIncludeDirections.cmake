# Checks the include lines of engine/, ui_pro/, editor/ and plugin/ against the
# layering. Run as: cmake -DROOT=<source tree> -P CheckIncludeDirections.cmake
# Prints every include that runs the wrong way and fails if there is one.
#
#   area                          may include from
#   engine/dsp                    itself                                  no JUCE
#   engine/parameters             itself                                  no JUCE
#   engine/analysis               itself                                  no JUCE
#   engine/lane                   dsp, analysis, parameters               no JUCE
#   engine/core                   dsp, lane, analysis, parameters
#   engine/settings, strips       itself
#   engine (the processor)        all of engine
#   ui_pro                        itself and its own drawings
#   editor                        engine, ui_pro, the product's resources
#   plugin                        engine, editor
cmake_minimum_required(VERSION 3.22)
if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source tree>")
endif()

set(areas engine/dsp engine/parameters engine/analysis engine/lane engine/core
  engine/settings engine/strips engine ui_pro editor plugin resources)
set(engine_parts engine/dsp engine/parameters engine/analysis engine/lane engine/core
  engine/settings engine/strips engine)
set(allowed_engine/dsp engine/dsp)
set(allowed_engine/parameters engine/parameters)
set(allowed_engine/analysis engine/analysis)
set(allowed_engine/lane engine/lane engine/dsp engine/analysis engine/parameters)
set(allowed_engine/core engine/core engine/dsp engine/lane engine/analysis engine/parameters)
set(allowed_engine/settings engine/settings)
set(allowed_engine/strips engine/strips)
set(allowed_engine ${engine_parts})
set(allowed_ui_pro ui_pro)
set(allowed_editor editor ui_pro resources ${engine_parts})
set(allowed_plugin plugin editor ${engine_parts})
set(juce_free engine/dsp engine/parameters engine/analysis engine/lane)

function(area_of path out)
  foreach(area IN LISTS areas)
    string(LENGTH "${area}/" length)
    string(SUBSTRING "${path}" 0 ${length} prefix)
    if(prefix STREQUAL "${area}/")
      set(${out} ${area} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(patterns "")
foreach(folder engine ui_pro editor plugin)
  list(APPEND patterns ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE files RELATIVE ${ROOT} ${patterns})

# Headers by file name, for includes that reach a header through an include path.
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  list(APPEND "located_${name}" ${file})
endforeach()
set(located_TamberluneResources.h resources/TamberluneResources.h)
set(located_UiProResources.h ui_pro/resources/UiProResources.h)

set(violations 0)
foreach(file IN LISTS files)
  area_of(${file} from)
  get_filename_component(directory ${file} DIRECTORY)
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[\"<]([^\">]+)[\">]" spelled "${line}")
    set(included ${CMAKE_MATCH_1})
    set(target "")
    if(spelled MATCHES "^<")
      if(included MATCHES "^juce_" AND from IN_LIST juce_free)
        message("${file}: <${included}> is JUCE in a plain C++ folder")
        math(EXPR violations "${violations} + 1")
      endif()
      continue()
    endif()
    if(EXISTS ${ROOT}/${directory}/${included})
      file(RELATIVE_PATH target ${ROOT} ${ROOT}/${directory}/${included})
    elseif(EXISTS ${ROOT}/${included})
      set(target ${included})
    elseif(EXISTS ${ROOT}/engine/${included})
      set(target engine/${included})
    else()
      get_filename_component(name ${included} NAME)
      if(DEFINED "located_${name}")
        list(GET "located_${name}" 0 target)
      endif()
    endif()
    if(target STREQUAL "")
      continue()
    endif()
    area_of(${target} to)
    if(to STREQUAL "" OR to IN_LIST allowed_${from})
      continue()
    endif()
    message("${file}: \"${included}\" reaches ${to}")
    math(EXPR violations "${violations} + 1")
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the layering")
endif()
list(LENGTH files count)
message("include directions: ${count} files checked, all follow the layering")
