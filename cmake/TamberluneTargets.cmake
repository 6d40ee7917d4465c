# Small helpers shared by every folder's CMakeLists.txt: our own libraries,
# test programs, benchmarks and snapshot programs.

# The test helpers in tests/support/ (header-only), included from the tree root
# ("tests/support/...") by tests, benchmarks and snapshot programs.
add_library(tamberlune_test_support INTERFACE)
target_include_directories(tamberlune_test_support INTERFACE ${TAMBERLUNE_ROOT})
# The product's version as the project declares it, for the tests that check what
# the modules and the manifest report.
target_compile_definitions(tamberlune_test_support INTERFACE TAMBERLUNE_VERSION="${PROJECT_VERSION}")

# Warnings of our own code are errors; JUCE's own sources are never built with this.
# Clang also finds code that nothing calls: member functions of classes only one
# file sees, templates nothing instantiates, and private fields nothing reads.
function(tamberlune_own_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    $<$<CXX_COMPILER_ID:Clang>:-Wunused-member-function -Wunused-template -Wunused-private-field>)
endfunction()

# A folder of the build tree that holds the headers of the given folders of the
# source tree at their places from the root, for a target's include path: with it,
# "engine/dsp/Biquad.h" is found and no header outside those folders is. Its
# folders are real folders and only its headers are links, so ".." after a folder
# ("engine/dsp/../lane/...") stays inside the view and finds nothing the view does
# not hold. Made again at every configure, and the build configures again when a
# header is added or removed.
function(tamberlune_include_view out name)
  set(view ${CMAKE_BINARY_DIR}/include-views/${name})
  file(REMOVE_RECURSE ${view})
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${TAMBERLUNE_ROOT}
      ${TAMBERLUNE_ROOT}/${folder}/*.h ${TAMBERLUNE_ROOT}/${folder}/*.hpp ${TAMBERLUNE_ROOT}/${folder}/*.inc)
    foreach(header IN LISTS headers)
      get_filename_component(parent ${view}/${header} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${TAMBERLUNE_ROOT}/${header} ${view}/${header} SYMBOLIC)
    endforeach()
  endforeach()
  set(${out} ${view} PARENT_SCOPE)
endfunction()

# Every target a target links, itself included, however deep.
function(tamberlune_link_closure out target)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND links ${usage})
    endif()
    list(APPEND pending ${links})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The static libraries a target links, itself included, however deep: the ones a
# shared library must take whole to hold all of the target's code.
function(tamberlune_static_closure out target)
  tamberlune_link_closure(seen ${target})
  set(result "")
  foreach(item IN LISTS seen)
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND result ${item})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One layer of the plain C++ DSP library: engine/<layer> as its own static
# library. Its sources and its users find its headers as "engine/<layer>/...";
# besides those they see only the layers below it (LAYERS), so an include that
# runs the wrong way finds no header. tamberlune_dsp links every layer.
#   tamberlune_add_engine_layer(layer [LAYERS layer ...])
function(tamberlune_add_engine_layer layer)
  cmake_parse_arguments(arg "" "" "LAYERS" ${ARGN})
  set(target tamberlune_engine_${layer})
  add_library(${target} STATIC)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  tamberlune_own_target(${target})
  tamberlune_include_view(view engine-${layer} engine/${layer})
  target_include_directories(${target} PUBLIC ${view})
  foreach(below IN LISTS arg_LAYERS)
    target_link_libraries(${target} PUBLIC tamberlune_engine_${below})
  endforeach()
  # An unoptimised sanitizer build (Debug) runs the DSP many times slower, and the
  # tests that play audio through every path spend most of their time in it: -O1
  # keeps every check (it is what the sanitizers advise) and costs little to compile.
  if(TAMBERLUNE_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endif()
  target_link_libraries(tamberlune_dsp INTERFACE ${target})
endfunction()

# Adds sources of one engine folder to its layer of the plain C++ DSP library and
# records them (absolute paths) under the folder's name, for programs that
# compile them again with a sanitizer.
function(tamberlune_add_engine_sources area)
  set(absolute "")
  foreach(source IN LISTS ARGN)
    list(APPEND absolute ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
  target_sources(tamberlune_engine_${area} PRIVATE ${absolute})
  set_property(GLOBAL APPEND PROPERTY TAMBERLUNE_ENGINE_SOURCES_${area} ${absolute})
endfunction()

# The sources of the given engine folders, as recorded above.
function(tamberlune_engine_sources out)
  set(result "")
  foreach(area IN LISTS ARGN)
    get_property(sources GLOBAL PROPERTY TAMBERLUNE_ENGINE_SOURCES_${area})
    list(APPEND result ${sources})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A static library of our own on the plug-in's JUCE build: it sees JUCE's headers
# and the shared code's definitions, and compiles none of JUCE's modules. Its
# sources compile in unity batches: most of each file's compile time is reading
# JUCE's headers, which a batch reads once.
function(tamberlune_add_juce_library name)
  add_library(${name} STATIC ${ARGN})
  target_link_libraries(${name} PUBLIC tamberlune_juce)
  set_target_properties(${name} PROPERTIES
    UNITY_BUILD ON
    POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET ${TAMBERLUNE_SYMBOL_VISIBILITY}
    CXX_VISIBILITY_PRESET ${TAMBERLUNE_SYMBOL_VISIBILITY}
    VISIBILITY_INLINES_HIDDEN ${TAMBERLUNE_INLINES_HIDDEN})
  tamberlune_own_target(${name})
endfunction()

# JUCE's and GoogleTest's headers, compiled once per build tree for the test programs
# on the plug-in's shared code (TAMBERLUNE_PRECOMPILED_HEADERS): reading them is much
# of each test file's compile time, and more so with sanitizers.
# A small program of their own compiles them and the test programs reuse the result
# (gcc takes a precompiled header only with the compile flags it was made with, and
# a library's differ from a program's), so building one test program costs them
# once, not another test program. A program whose flags do not fit fails to build,
# rather than reading the headers again unnoticed.
# Test programs on other code than the plug-in's (ui_pro's) get a holder of their own,
# made with what they link (BASE).
function(tamberlune_precompile_juce_headers target holder)
  set(base ${ARGN})
  if(NOT TARGET ${holder})
    set(main ${CMAKE_BINARY_DIR}/${holder}/main.cpp)
    file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
    add_executable(${holder} ${main})
    target_link_libraries(${holder} PRIVATE ${base} GTest::gtest)
    target_precompile_headers(${holder} PRIVATE
      <juce_audio_processors/juce_audio_processors.h> <gtest/gtest.h>)
    tamberlune_own_target(${holder})
    target_compile_options(${holder} PRIVATE -Winvalid-pch)
  endif()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# Every GoogleTest program's tests are named as the program lists them
# (NO_PRETTY_VALUES): a parameterised case by its name generator, never by the
# printed bytes of its value, so that names stay the same from run to run.

# A GoogleTest program on the plain C++ DSP library (no JUCE).
#   tamberlune_add_dsp_test(name SOURCES ... [INCLUDES ...])
function(tamberlune_add_dsp_test name)
  cmake_parse_arguments(arg "" "" "SOURCES;INCLUDES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE tamberlune_dsp tamberlune_test_support GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${arg_INCLUDES})
  tamberlune_own_target(${name})
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST)
endfunction()

# A GoogleTest program on the plug-in's shared code (JUCE's modules are not
# compiled again), with a main that runs inside a JUCE GUI initialiser.
#   tamberlune_add_juce_test(name SOURCES ... [INCLUDES ...] [LIBRARIES ...]
#                            [LABELS ...] [RESOURCE_LOCK lock] [SERIAL] [MAIN own-main.cpp] [UI_PRO])
# SERIAL: its tests run alone (real X input: another test's window could take the focus).
# UI_PRO: a test of the component library: it builds on ui_pro and JUCE alone
# (tamberlune_ui_pro_test_base, tests/ui_pro/CMakeLists.txt), not on the plug-in.
# No unity batches here: test fixtures live in anonymous namespaces, which a batch
# turns into -Wsubobject-linkage errors.
function(tamberlune_add_juce_test name)
  cmake_parse_arguments(arg "SERIAL;UI_PRO" "RESOURCE_LOCK;MAIN" "SOURCES;INCLUDES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${name} ${arg_SOURCES} ${arg_MAIN})
  if(arg_UI_PRO)
    set(base tamberlune_ui_pro_test_base)
    set(holder tamberlune_precompiled_ui_pro_test_headers)
    set_property(GLOBAL APPEND PROPERTY TAMBERLUNE_UI_PRO_TEST_PROGRAMS ${name})
  else()
    set(base tamberlune_shared tamberlune_test_support)
    set(holder tamberlune_precompiled_test_headers)
  endif()
  target_link_libraries(${name} PRIVATE ${base} GTest::gtest ${arg_LIBRARIES})
  if(NOT arg_MAIN)
    target_link_libraries(${name} PRIVATE tamberlune_juce_test_main)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${arg_INCLUDES})
  tamberlune_own_target(${name})
  if(TAMBERLUNE_PRECOMPILED_HEADERS)
    tamberlune_precompile_juce_headers(${name} ${holder} ${base})
  endif()
  set(properties "")
  if(arg_LABELS)
    list(APPEND properties LABELS "${arg_LABELS}")
  endif()
  if(arg_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${arg_RESOURCE_LOCK})
  endif()
  if(arg_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(properties)
    gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# A program that loads the built VST3 module as a host would (through HostedPlugin).
function(tamberlune_add_host_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE tamberlune_host_support)
  add_dependencies(${name} Tamberlune_VST3)
  tamberlune_own_target(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "host;display" TIMEOUT 600)
endfunction()

# JUCE's settings for a console program that compiles JUCE's modules itself (a
# hosting test's JUCE, a stress program's): no plug-in formats to host but VST3
# where asked, no web, no codecs Debian leaves out.
set(TAMBERLUNE_CONSOLE_JUCE_DEFINITIONS
  JUCE_PLUGINHOST_LADSPA=0 JUCE_PLUGINHOST_LV2=0
  JUCE_STANDALONE_APPLICATION=1 JUCE_WEB_BROWSER=0 JUCE_USE_CURL=0
  JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0 JUCE_MODAL_LOOPS_PERMITTED=0
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)

# A stress program compiled with ThreadSanitizer from the given sources (which
# include the code under test, compiled again for it alone), with the tree root
# as its include path.
#   tamberlune_add_tsan_test(name TEST ctest-name SOURCES ... [INCLUDES ...])
function(tamberlune_add_tsan_test name)
  cmake_parse_arguments(arg "" "TEST" "SOURCES;INCLUDES" ${ARGN})
  find_package(Threads REQUIRED)
  add_executable(${name} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${TAMBERLUNE_ROOT} ${arg_INCLUDES})
  target_compile_options(${name} PRIVATE -fsanitize=thread -g -O1 -Wall -Wextra)
  target_link_options(${name} PRIVATE -fsanitize=thread)
  target_link_libraries(${name} PRIVATE Threads::Threads)
  add_test(NAME ${arg_TEST} COMMAND ${name})
  set_tests_properties(${arg_TEST} PROPERTIES
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:exitcode=66"
    TIMEOUT 300)
endfunction()

# A Google Benchmark program.
#   tamberlune_add_bench(name SOURCES ... [DSP] [GUI] [LIBRARIES ...] [INCLUDES ...])
# DSP: on the plain C++ library only; GUI: with the main that runs inside a JUCE
# GUI initialiser; otherwise on the shared code with benchmark's own main.
function(tamberlune_add_bench name)
  cmake_parse_arguments(arg "DSP;GUI" "" "SOURCES;LIBRARIES;INCLUDES" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  if(arg_DSP)
    target_link_libraries(${name} PRIVATE tamberlune_dsp benchmark::benchmark_main)
  elseif(arg_GUI)
    target_link_libraries(${name} PRIVATE tamberlune_gui_bench_main tamberlune_shared benchmark::benchmark)
  else()
    target_link_libraries(${name} PRIVATE tamberlune_shared benchmark::benchmark)
  endif()
  target_link_libraries(${name} PRIVATE tamberlune_test_support ${arg_LIBRARIES})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${arg_INCLUDES})
  tamberlune_own_target(${name})
endfunction()

# A program that paints pictures into a folder for a look by eye. Not a test (it
# compares nothing): built with everything so that it keeps compiling (unless
# TAMBERLUNE_SNAPSHOTS is off), run by scripts/snapshots.sh; the "snapshots" target
# builds them all.
function(tamberlune_add_snapshot name)
  if(NOT TAMBERLUNE_SNAPSHOTS)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE tamberlune_shared tamberlune_test_support)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  tamberlune_own_target(${name})
  if(NOT TARGET snapshots)
    add_custom_target(snapshots)
  endif()
  add_dependencies(snapshots ${name})
  set_property(GLOBAL APPEND PROPERTY TAMBERLUNE_SNAPSHOT_PROGRAMS ${name})
endfunction()
