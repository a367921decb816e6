# Fails the build when the packed archive lacks an entry that the chapter
# table names. The program never lists the archive; it opens each page and
# face by name, so a misspelt or forgotten entry would otherwise only show up
# as a blank pane at run time.
#   cmake -DARCHIVE=orbitra.dat -DENTRIES=entries.txt -DSTAMP=file -P check_entries.cmake
# ENTRIES is the output of orbitra_archive_entries: an entry a line, its first
# word; a line that starts with "#" names none.
cmake_minimum_required(VERSION 3.18)
foreach(var ARCHIVE ENTRIES STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_entries.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar tf ${ARCHIVE}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "Cannot list ${ARCHIVE}")
endif()
string(REPLACE "\n" ";" packed "${listing}")

file(STRINGS ${ENTRIES} rows)
if(NOT rows)
  message(FATAL_ERROR "${ENTRIES} names no entry")
endif()
set(missing)
foreach(row ${rows})
  if(row MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE " .*" "" entry "${row}")
  if(NOT entry IN_LIST packed)
    list(APPEND missing "${entry}")
  endif()
endforeach()

if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "orbitra.dat lacks entries that the code opens:\n  ${text}")
endif()
file(TOUCH ${STAMP})
