# Runs every example box of the guide pages on a freshly generated 25k
# galaxy with the sqlite3 shell, page by page and box by box in the order
# the learner meets them, and fails when any box gives an error. A page that
# tells a learner to run something that the engine rejects is a broken page.
#   cmake -DGEN=orbitra-gen -DSQLITE3=sqlite3 -DBOXES=page_example_boxes -DPAGE_DIR=dir
#         -DWORK=dir -P run_page_examples.cmake
# PAGE_DIR holds the pages as staged for the archive; -DPAGES="a.htm;b.htm"
# names pages one by one instead.
cmake_minimum_required(VERSION 3.18)
if(DEFINED PAGE_DIR AND NOT DEFINED PAGES)
  file(GLOB PAGES ${PAGE_DIR}/*.htm)
  list(SORT PAGES)
endif()
foreach(var GEN SQLITE3 BOXES PAGES WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_page_examples.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(galaxy ${WORK}/galaxy.db)
execute_process(COMMAND ${GEN} 1 ${galaxy} RESULT_VARIABLE made)
if(NOT made EQUAL 0 OR NOT EXISTS ${galaxy})
  message(FATAL_ERROR "${GEN} could not make a galaxy")
endif()

set(failures)
set(total 0)
foreach(page ${PAGES})
  get_filename_component(stem ${page} NAME_WE)
  # The boxes the page shows as runnable queries, found by the page tests' parser.
  execute_process(COMMAND ${BOXES} ${page} OUTPUT_VARIABLE script RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${BOXES} could not read ${page}")
  endif()
  string(REGEX MATCHALL "(^|\n)-- [^\n]* box [0-9]+\n" heads "${script}")
  list(LENGTH heads boxes)
  if(boxes EQUAL 0)
    continue()
  endif()
  math(EXPR total "${total} + ${boxes}")
  # Each page starts from the galaxy as generated, as a learner's may.
  set(db ${WORK}/${stem}.db)
  file(COPY_FILE ${galaxy} ${db})
  file(WRITE ${WORK}/${stem}.sql "${script}")
  execute_process(
    COMMAND ${SQLITE3} ${db}
    INPUT_FILE ${WORK}/${stem}.sql
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    list(APPEND failures "${stem}: ${err}")
  endif()
endforeach()

if(total EQUAL 0)
  message(FATAL_ERROR "No example boxes found in ${PAGES}")
endif()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Examples that fail on the galaxy (scripts in ${WORK}):\n${text}")
endif()
message(STATUS "${total} examples ran without an error")
