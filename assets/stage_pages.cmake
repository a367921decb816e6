# Stages the guide's pages for the archive, as the chapter table names them:
# each page of ENTRIES (the output of orbitra_archive_entries) is copied from
# SOURCE into STAGE, with what its markers ask for put in, each marker on a
# line of its own:
#   <!--#part NAME-->  the shared part SOURCE/parts/NAME, which may hold
#                      markers of its own, parts too (parts/try_again.htm: the box that
#                      leads back and the room that keeps the solution out of
#                      sight, which every fail page ends with);
#   <!--#solution-->   the chapter's worked solution, from the fragment named
#                      beside the page, so that it is written once;
#   <!--#chapter-->    the chapter's number, read off that fragment's name
#                      (inside a line, for a part that speaks of it);
#   <!--#chapters-->   how many chapters the course has, from the line
#                      "# chapters N" of ENTRIES (inside a line);
#   <!--#next-->       what comes after the page's chapter: "chapter N+1",
#                      or "the end of the course" after the last one
#                      (inside a line).
# Fails on a page the table names that is missing, on a part that is
# missing, on a marker without a fragment, and on a page of SOURCE that the
# table does not name (the program could never show it).
# Writes LIST, the names to pack, pages and faces.
#   cmake -DENTRIES=entries.txt -DSOURCE=assets -DSTAGE=dir -DLIST=file -P stage_pages.cmake
cmake_minimum_required(VERSION 3.21)
foreach(var ENTRIES SOURCE STAGE LIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stage_pages.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(SOURCE ${SOURCE} ABSOLUTE)
set(marker "<!--#solution-->\n")
set(chapter_marker "<!--#chapter-->")
set(chapters_marker "<!--#chapters-->")
set(next_marker "<!--#next-->")
set(part_pattern "<!--#part ([A-Za-z0-9_.-]+)-->\n")
# The shared parts one page may take in, counted by name: a part that names
# itself would never end.
set(part_limit 16)
file(STRINGS ${ENTRIES} rows)
file(MAKE_DIRECTORY ${STAGE})
set(problems)
set(named)
set(packed "")
set(course_chapters "")
foreach(row ${rows})
  if(row MATCHES "^# chapters ([0-9]+)$")
    set(course_chapters ${CMAKE_MATCH_1})
  endif()
endforeach()
foreach(row ${rows})
  if(row MATCHES "^#")
    continue()
  endif()
  string(REPLACE " " ";" fields "${row}")
  list(GET fields 0 entry)
  list(LENGTH fields count)
  string(APPEND packed "${entry}\n")
  if(NOT entry MATCHES "\\.htm$")
    continue()
  endif()
  list(APPEND named ${entry})
  if(NOT EXISTS ${SOURCE}/${entry})
    list(APPEND problems "${entry}: named by the chapter table, not in ${SOURCE}")
    continue()
  endif()
  file(READ ${SOURCE}/${entry} page)
  set(fragment "")
  if(count GREATER 1)
    list(GET fields 1 fragment)
  endif()
  set(parts_taken 0)
  set(part_missing "")
  string(REGEX MATCH "${part_pattern}" found "${page}")
  while(found AND parts_taken LESS part_limit)
    set(name ${CMAKE_MATCH_1})
    if(NOT EXISTS ${SOURCE}/parts/${name})
      set(part_missing ${name})
      break()
    endif()
    file(READ ${SOURCE}/parts/${name} part)
    string(REPLACE "${found}" "${part}" page "${page}")
    math(EXPR parts_taken "${parts_taken} + 1")
    string(REGEX MATCH "${part_pattern}" found "${page}")
  endwhile()
  if(part_missing)
    list(APPEND problems "${entry}: the shared part parts/${part_missing} is missing")
    continue()
  endif()
  if(found)
    list(APPEND problems "${entry}: more than ${part_limit} shared parts, or a part that names itself")
    continue()
  endif()
  string(FIND "${page}" "${marker}" at_solution)
  string(FIND "${page}" "${chapter_marker}" at_chapter)
  string(FIND "${page}" "${next_marker}" at_next)
  string(FIND "${page}" "${chapters_marker}" at_chapters)
  if((NOT at_next EQUAL -1 OR NOT at_chapters EQUAL -1) AND NOT course_chapters)
    list(APPEND problems "${entry}: the course's chapters are asked for, but no line says how many")
    continue()
  endif()
  if(NOT at_chapters EQUAL -1)
    string(REPLACE "${chapters_marker}" "${course_chapters}" page "${page}")
  endif()
  if(NOT at_solution EQUAL -1 OR NOT at_chapter EQUAL -1 OR NOT at_next EQUAL -1)
    if(NOT fragment)
      list(APPEND problems
           "${entry}: its chapter is asked for (a worked solution or the number), but no row names the chapter's fragment")
      continue()
    endif()
  endif()
  if(NOT at_solution EQUAL -1)
    if(NOT EXISTS ${SOURCE}/${fragment})
      list(APPEND problems "${entry}: its chapter's worked solution ${fragment} is missing")
      continue()
    endif()
    file(READ ${SOURCE}/${fragment} solution)
    string(REPLACE "${marker}" "${solution}" page "${page}")
  endif()
  if(NOT at_chapter EQUAL -1 OR NOT at_next EQUAL -1)
    if(NOT fragment MATCHES "([0-9]+)\\.htm$")
      list(APPEND problems "${entry}: its chapter's number is asked for, but ${fragment} names none")
      continue()
    endif()
    string(REGEX REPLACE "^0+" "" chapter "${CMAKE_MATCH_1}")
    string(REPLACE "${chapter_marker}" "${chapter}" page "${page}")
    if(chapter LESS course_chapters)
      math(EXPR following "${chapter} + 1")
      string(REPLACE "${next_marker}" "chapter ${following}" page "${page}")
    else()
      string(REPLACE "${next_marker}" "the end of the course" page "${page}")
    endif()
  endif()
  file(WRITE ${STAGE}/${entry}.new "${page}")
  file(COPY_FILE ${STAGE}/${entry}.new ${STAGE}/${entry} ONLY_IF_DIFFERENT)
  file(REMOVE ${STAGE}/${entry}.new)
endforeach()

file(GLOB sources RELATIVE ${SOURCE} ${SOURCE}/*.htm)
foreach(source ${sources})
  if(NOT source IN_LIST named)
    list(APPEND problems "${source}: in ${SOURCE}, but no row of the chapter table names it")
  endif()
endforeach()

# A page staged before that the table no longer names is not packed; it goes
# too, so that nothing reads it as a page of the archive.
file(GLOB leftovers RELATIVE ${STAGE} ${STAGE}/*.htm)
foreach(leftover ${leftovers})
  if(NOT leftover IN_LIST named)
    file(REMOVE ${STAGE}/${leftover})
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The guide's pages do not match the chapter table:\n  ${text}")
endif()
file(WRITE ${LIST} "${packed}")
