# Checks the include lines of engine/, ui_pro/, editor/, plugin/ and tests/
# against the layering. Run as: cmake -DROOT=<source tree> -P CheckIncludeDirections.cmake
# Prints every include that runs the wrong way, or that names one of our headers
# other than by its path from the tree root, and fails if there is one.
#
#   area                          may include from
#   engine/dsp                    itself                                  no JUCE
#   engine/parameters             itself                                  no JUCE
#   engine/analysis               itself                                  no JUCE
#   engine/lane                   dsp, analysis, parameters               no JUCE
#   engine/core                   dsp, lane, analysis, parameters
#   engine/settings               itself
#   engine (the processor)        all of engine
#   ui_pro                        itself and its own drawings
#   editor                        engine, ui_pro, the product's resources
#   plugin                        engine, editor
#   tests/ui_pro                  ui_pro and the test helpers
#   tests/engine                  engine and the test helpers
#
# An include is followed whatever its spelling: quoted or angle-bracketed, from
# the root, beside the including file (relative paths included), by its file name
# alone, or through ".." after the path of an allowed folder ("engine/dsp/../lane/"
# reaches engine/lane). A test's include of a test helper (a file under tests/)
# counts with everything that helper includes, so a test of ui_pro cannot reach the
# product through one. An include through a macro cannot be followed and is refused.
cmake_minimum_required(VERSION 3.22)
if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<source tree>")
endif()

set(areas engine/dsp engine/parameters engine/analysis engine/lane engine/core
  engine/settings engine ui_pro editor plugin resources tests/ui_pro tests/engine tests)
set(engine_parts engine/dsp engine/parameters engine/analysis engine/lane engine/core
  engine/settings engine)
set(allowed_engine/dsp engine/dsp)
set(allowed_engine/parameters engine/parameters)
set(allowed_engine/analysis engine/analysis)
set(allowed_engine/lane engine/lane engine/dsp engine/analysis engine/parameters)
set(allowed_engine/core engine/core engine/dsp engine/lane engine/analysis engine/parameters)
set(allowed_engine/settings engine/settings)
set(allowed_engine ${engine_parts})
set(allowed_ui_pro ui_pro)
set(allowed_editor editor ui_pro resources ${engine_parts})
set(allowed_plugin plugin editor ${engine_parts})
set(allowed_tests/ui_pro ui_pro tests/ui_pro tests)
set(allowed_tests/engine ${engine_parts} tests/engine tests)
set(juce_free engine/dsp engine/parameters engine/analysis engine/lane)
# Areas whose rules are not checked (everything may be included there).
set(unchecked resources tests)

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

function(shown_area area out)
  if(area STREQUAL "engine")
    set(${out} "engine/ (the processor)" PARENT_SCOPE)
  else()
    set(${out} "${area}" PARENT_SCOPE)
  endif()
endfunction()

set(patterns "")
foreach(folder engine ui_pro editor plugin tests)
  list(APPEND patterns ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE files RELATIVE ${ROOT} ${patterns})
# The planted trees of the checks' own tests are wrong on purpose.
list(FILTER files EXCLUDE REGEX "^tests/support/[^/]+-trees?/")

# Headers by file name, for includes that reach a header through an include path.
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  list(APPEND "located_${name}" ${file})
endforeach()

# Headers the build makes from our pictures and fonts, and the folder each belongs to.
set(generated_TamberluneResources.h resources)
set(generated_UiProResources.h ui_pro)
set(generated_UiProFonts.h ui_pro)

set(violations 0)
function(check_generated file included to)
  area_of(${file} from)
  if(NOT from IN_LIST unchecked AND NOT to IN_LIST allowed_${from})
    message("${file}: \"${included}\" reaches ${to}")
    math(EXPR violations "${violations} + 1")
    set(violations ${violations} PARENT_SCOPE)
  endif()
endfunction()

# First every file's includes of our own headers: "spelled|target" for each.
foreach(file IN LISTS files)
  get_filename_component(directory ${file} DIRECTORY)
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  set("includes_of_${file}" "")
  set("juce_of_${file}" "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]")
      # A macro names the header: the include cannot be followed, so it is not allowed.
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" named "${line}")
      message("${file}: \"#include ${named}\" names its header through a macro")
      math(EXPR violations "${violations} + 1")
      continue()
    endif()
    string(REGEX MATCH "([\"<])([^\">]+)[\">]" spelled "${line}")
    set(opening "${CMAKE_MATCH_1}")
    set(included "${CMAKE_MATCH_2}")
    if(included MATCHES "^juce_" OR included STREQUAL "JuceHeader.h")
      list(APPEND "juce_of_${file}" "${opening}${included}")
      continue()
    endif()
    set(target "")
    if(DEFINED "generated_${included}")
      # Checked for its direction; the build makes it, so it has no path in the tree.
      check_generated(${file} "${included}" "${generated_${included}}")
      continue()
    elseif(EXISTS ${ROOT}/${included} AND NOT IS_DIRECTORY ${ROOT}/${included})
      set(target ${included})
    elseif(EXISTS ${ROOT}/${directory}/${included} AND NOT IS_DIRECTORY ${ROOT}/${directory}/${included})
      get_filename_component(absolute ${ROOT}/${directory}/${included} ABSOLUTE)
      file(RELATIVE_PATH target ${ROOT} ${absolute})
    else()
      get_filename_component(name ${included} NAME)
      if(DEFINED "located_${name}")
        list(GET "located_${name}" 0 target)
      endif()
    endif()
    # "engine/dsp/../lane/X.h" is engine/lane's header, whatever folder it climbs out of.
    cmake_path(NORMAL_PATH target)
    if(target STREQUAL "" OR target MATCHES "^\\.\\./")
      continue()
    endif()
    list(APPEND "includes_of_${file}" "${opening}${included}|${target}")
  endforeach()
endforeach()

# Reports an include of `file` (reached from `origin`, through `via` when that is
# a test helper) that runs against the rules of origin's area.
macro(check_include origin via spelled target)
  area_of(${target} to)
  area_of(${origin} from)
  if(NOT to STREQUAL "" AND NOT from IN_LIST unchecked AND NOT to IN_LIST allowed_${from})
    string(SUBSTRING "${spelled}" 1 -1 bare)
    shown_area(${to} shown)
    if("${via}" STREQUAL "${origin}")
      message("${origin}: \"${bare}\" reaches ${shown}")
    else()
      message("${origin}: through ${via}, \"${bare}\" reaches ${shown}")
    endif()
    math(EXPR violations "${violations} + 1")
  endif()
endmacro()

foreach(file IN LISTS files)
  area_of(${file} from)
  if(from IN_LIST juce_free)
    foreach(juce IN LISTS "juce_of_${file}")
      string(SUBSTRING "${juce}" 1 -1 bare)
      message("${file}: \"${bare}\" is JUCE in a plain C++ folder")
      math(EXPR violations "${violations} + 1")
    endforeach()
  endif()
  foreach(entry IN LISTS "includes_of_${file}")
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 spelled)
    list(GET parts 1 target)
    if(NOT spelled STREQUAL "\"${target}")
      string(SUBSTRING "${spelled}" 1 -1 bare)
      message("${file}: \"${bare}\" is spelled \"${target}\" from the root "
        "(scripts/spell-includes-from-root.py spells them so)")
      math(EXPR violations "${violations} + 1")
    endif()
    check_include(${file} ${file} "${spelled}" ${target})
  endforeach()
  # A test's helpers count with what they include.
  if(from MATCHES "^tests/" AND NOT from IN_LIST unchecked)
    set(helpers "")
    foreach(entry IN LISTS "includes_of_${file}")
      string(REGEX REPLACE "^.*\\|" "" target "${entry}")
      if(target MATCHES "^tests/")
        list(APPEND helpers ${target})
      endif()
    endforeach()
    set(seen ${helpers})
    while(helpers)
      list(POP_FRONT helpers helper)
      foreach(entry IN LISTS "includes_of_${helper}")
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 spelled)
        list(GET parts 1 target)
        check_include(${file} ${helper} "${spelled}" ${target})
        if(target MATCHES "^tests/" AND NOT target IN_LIST seen)
          list(APPEND helpers ${target})
          list(APPEND seen ${target})
        endif()
      endforeach()
    endwhile()
  endif()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) against the layering")
endif()
list(LENGTH files count)
message("include directions: ${count} files checked, all follow the layering")
