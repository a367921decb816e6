# Stages the guide's pages for the archive, as the chapter table names them:
# each page of ENTRIES (the output of orbitra_archive_entries) is copied from
# SOURCE into STAGE, and a chapter's fail page that says <!--#solution--> on
# a line of its own gets the chapter's worked solution from the fragment
# named beside it, so the solution is written once; a page that says
# <!--#tryagain--> gets the part every fail page ends with before its
# solution (parts/try_again.htm: the box that leads back and the room that
# keeps the solution out of sight). Fails on a page
# the table names that is missing, on a marker without a fragment, and on a
# page of SOURCE that the table does not name (the program could never show
# it).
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
set(try_again_marker "<!--#tryagain-->\n")
set(try_again_part ${SOURCE}/parts/try_again.htm)
file(STRINGS ${ENTRIES} rows)
file(MAKE_DIRECTORY ${STAGE})
set(problems)
set(named)
set(packed "")
foreach(row ${rows})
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
  string(FIND "${page}" "${try_again_marker}" at)
  if(NOT at EQUAL -1)
    if(NOT EXISTS ${try_again_part})
      list(APPEND problems "${entry}: the fail pages' part parts/try_again.htm is missing")
      continue()
    endif()
    file(READ ${try_again_part} part)
    string(REPLACE "${try_again_marker}" "${part}" page "${page}")
  endif()
  string(FIND "${page}" "${marker}" at)
  if(NOT at EQUAL -1)
    if(count LESS 2)
      list(APPEND problems "${entry}: a worked solution is asked for, but no chapter's")
      continue()
    endif()
    list(GET fields 1 fragment)
    if(NOT EXISTS ${SOURCE}/${fragment})
      list(APPEND problems "${entry}: its chapter's worked solution ${fragment} is missing")
      continue()
    endif()
    file(READ ${SOURCE}/${fragment} solution)
    string(REPLACE "${marker}" "${solution}" page "${page}")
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
