# Fails the build when the code names an archive entry that the packed
# archive lacks. The program never lists the archive; it opens each page and
# face by a literal name, so a misspelt or forgotten entry would otherwise
# only show up as a blank pane at run time.
#   cmake -DARCHIVE=orbitra.dat -DSOURCES="a.cpp;b.h" -DSTAMP=file -P check_entries.cmake
cmake_minimum_required(VERSION 3.18)
foreach(var ARCHIVE SOURCES STAMP)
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
string(REPLACE "\n" ";" entries "${listing}")

set(missing)
foreach(source ${SOURCES})
  file(READ ${source} code)
  # Names mentioned in comments are not opened by the program.
  string(REGEX REPLACE "//[^\n]*" "" code "${code}")
  while(TRUE)
    string(FIND "${code}" "/*" open)
    if(open EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${code}" ${open} -1 tail)
    string(FIND "${tail}" "*/" close)
    string(SUBSTRING "${code}" 0 ${open} head)
    if(close EQUAL -1)
      set(code "${head}")
    else()
      math(EXPR after "${close} + 2")
      string(SUBSTRING "${tail}" ${after} -1 tail)
      set(code "${head}${tail}")
    endif()
  endwhile()
  string(REGEX MATCHALL "\"[a-z0-9_]+\\.(htm|jpg)\"" named "${code}")
  foreach(literal ${named})
    string(REPLACE "\"" "" entry ${literal})
    list(FIND entries ${entry} found)
    if(found EQUAL -1)
      list(APPEND missing "${entry} (named in ${source})")
    endif()
  endforeach()
endforeach()

if(missing)
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "orbitra.dat lacks entries that the code opens:\n  ${text}")
endif()
file(TOUCH ${STAMP})
