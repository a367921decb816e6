# Shared helpers for the project's targets.

function(orbitra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ORBITRA_WERROR}>:-Werror>)
endfunction()

# A display-free library of one subsystem: links SQLite, never the toolkit.
function(orbitra_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC SQLite::SQLite3)
  orbitra_warnings(${name})
endfunction()

# The window code of one folder: a library that uses the toolkit and links
# the libraries it names, so a folder reaches another only through a declared
# link (tests/layers checks the includes against the allowed edges).
function(orbitra_window_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC orbitra_wx)
  orbitra_warnings(${name})
endfunction()

# A GoogleTest executable registered with CTest under a label
# ("unit" for display-free tests, "gui" for tests that need a display: these
# run on a virtual screen of their own through ORBITRA_OWN_DISPLAY).
function(orbitra_add_test name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  if(NOT label STREQUAL "gui")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  orbitra_warnings(${name})
  target_compile_definitions(${name} PRIVATE
    ORBITRA_RUN_DIR="${ORBITRA_RUN_DIR}"
    ORBITRA_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
    ORBITRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(launcher)
  if(label STREQUAL "gui")
    set(launcher ${ORBITRA_OWN_DISPLAY})
  endif()
  add_test(NAME ${name} COMMAND ${launcher} $<TARGET_FILE:${name}>
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 900)
  add_dependencies(${name} orbitra_run_dir)
endfunction()
