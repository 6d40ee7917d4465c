# Tamberlune.clap under a small CLAP host of our own (plain C++, dlopen; no
# JUCE in the host), and the layer in-process where a test must act on the
# plug-in side. Tests labelled "display" need an X display.
find_package(X11 REQUIRED)
find_package(Threads REQUIRED)

add_library(tamberlune_clap_test_host STATIC ${CMAKE_CURRENT_LIST_DIR}/ClapTestHost.cpp)
target_include_directories(tamberlune_clap_test_host SYSTEM PUBLIC ${TAMBERLUNE_CLAP_HEADERS})
target_include_directories(tamberlune_clap_test_host PUBLIC ${TAMBERLUNE_ROOT}/plugin/clap)
target_compile_definitions(tamberlune_clap_test_host PUBLIC
  TAMBERLUNE_CLAP_PATH="$<TARGET_FILE:Tamberlune_CLAP>")
target_link_libraries(tamberlune_clap_test_host PUBLIC GTest::gtest ${CMAKE_DL_LIBS} Threads::Threads)
add_dependencies(tamberlune_clap_test_host Tamberlune_CLAP)

add_executable(tamberlune_clap_tests ${CMAKE_CURRENT_LIST_DIR}/ClapModuleTests.cpp)
target_link_libraries(tamberlune_clap_tests PRIVATE tamberlune_clap_test_host GTest::gtest_main)
gtest_discover_tests(tamberlune_clap_tests DISCOVERY_MODE PRE_TEST)

add_executable(tamberlune_clap_editor_tests ${CMAKE_CURRENT_LIST_DIR}/ClapEditorTests.cpp)
target_link_libraries(tamberlune_clap_editor_tests PRIVATE tamberlune_clap_test_host GTest::gtest_main X11::X11)
gtest_discover_tests(tamberlune_clap_editor_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS display)

# The layer in-process, acting on the plug-in side of it.
add_executable(tamberlune_clap_layer_tests ${CMAKE_CURRENT_LIST_DIR}/ClapLayerTests.cpp)
target_link_libraries(tamberlune_clap_layer_tests PRIVATE
  tamberlune_clap_layer tamberlune_shared tamberlune_clap_test_host GTest::gtest_main)
gtest_discover_tests(tamberlune_clap_layer_tests DISCOVERY_MODE PRE_TEST)

add_executable(tamberlune_clap_layer_editor_tests ${CMAKE_CURRENT_LIST_DIR}/ClapLayerEditorTests.cpp)
target_link_libraries(tamberlune_clap_layer_editor_tests PRIVATE
  tamberlune_clap_layer tamberlune_shared tamberlune_clap_test_host GTest::gtest_main X11::X11)
gtest_discover_tests(tamberlune_clap_layer_editor_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS display)

# The outgoing event queue under ThreadSanitizer (plain C++, compiled again
# with the sanitizer into this one program).
if(TAMBERLUNE_TSAN_TESTS)
  add_executable(tamberlune_clap_queue_stress
    ${CMAKE_CURRENT_LIST_DIR}/ParameterEventQueueStress.cpp
    ${TAMBERLUNE_ROOT}/plugin/clap/ParameterEventQueue.cpp)
  target_include_directories(tamberlune_clap_queue_stress PRIVATE ${TAMBERLUNE_ROOT}/plugin/clap)
  target_compile_options(tamberlune_clap_queue_stress PRIVATE -fsanitize=thread -g -O1 -Wall -Wextra)
  target_link_options(tamberlune_clap_queue_stress PRIVATE -fsanitize=thread)
  target_link_libraries(tamberlune_clap_queue_stress PRIVATE Threads::Threads)
  add_test(NAME ClapEventQueueStress.UnderThreadSanitizer COMMAND tamberlune_clap_queue_stress)
  set_tests_properties(ClapEventQueueStress.UnderThreadSanitizer PROPERTIES
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:exitcode=66"
    TIMEOUT 300)
endif()
