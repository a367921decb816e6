# Runs every example box of the guide pages on a freshly generated 25k
# galaxy with the sqlite3 shell, page by page and box by box in the order
# the learner meets them, and fails when any box gives an error. A page that
# tells a learner to run something that the engine rejects is a broken page.
#   cmake -DGEN=orbitra-gen -DSQLITE3=sqlite3 -DPAGES="a.htm;b.htm" -DWORK=dir -P run_page_examples.cmake
cmake_minimum_required(VERSION 3.18)
foreach(var GEN SQLITE3 PAGES WORK)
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

# The boxes the pages show as runnable queries.
set(open_mark "bgcolor=\"#e6eaf8\"><tr><td>")
set(close_mark "</td></tr></table>")
string(LENGTH "${open_mark}" open_length)

set(failures)
set(total 0)
foreach(page ${PAGES})
  get_filename_component(stem ${page} NAME_WE)
  file(READ ${page} html)
  set(script "")
  set(boxes 0)
  while(TRUE)
    string(FIND "${html}" "${open_mark}" at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR from "${at} + ${open_length}")
    string(SUBSTRING "${html}" ${from} -1 html)
    string(FIND "${html}" "${close_mark}" end)
    string(SUBSTRING "${html}" 0 ${end} sql)
    string(SUBSTRING "${html}" ${end} -1 html)
    string(REPLACE "<br>" "\n" sql "${sql}")
    string(REGEX REPLACE "<[^>]*>" "" sql "${sql}")
    string(REPLACE "&nbsp;" " " sql "${sql}")
    string(REPLACE "&lt;" "<" sql "${sql}")
    string(REPLACE "&gt;" ">" sql "${sql}")
    string(REPLACE "&amp;" "&" sql "${sql}")
    math(EXPR boxes "${boxes} + 1")
    string(APPEND script "-- ${stem} box ${boxes}\n${sql};\n")
  endwhile()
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
