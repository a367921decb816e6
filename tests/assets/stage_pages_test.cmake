# The staging of the guide's pages (assets/stage_pages.cmake) on a small tree
# of its own: a chapter's fail page gets the worked solution, the shared parts
# (a part within a part too) and the chapter's number where it asks for them
# and keeps every other byte; a pass page learns what follows its chapter and
# the end page how many chapters there are, from the table's count; a page
# the table names but the tree lacks, a
# page the table does not name, a marker without a fragment, a fragment that
# is missing, a missing shared part and a part that names itself each fail
# the staging; and a page staged before that the table no longer names is
# cleared.
#   cmake -DSTAGER=assets/stage_pages.cmake -DWORK=dir -P stage_pages_test.cmake
cmake_minimum_required(VERSION 3.21)
foreach(var STAGER WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "stage_pages_test.cmake needs -D${var}=...")
  endif()
endforeach()

set(failures)

# Stages `entries` (the table's lines) from the tree in WORK/src; sets
# `staged_rc` and `staged_err` in the caller.
function(stage entries)
  file(WRITE ${WORK}/entries.txt "${entries}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DENTRIES=${WORK}/entries.txt -DSOURCE=${WORK}/src
            -DSTAGE=${WORK}/stage -DLIST=${WORK}/packed.txt -P ${STAGER}
    RESULT_VARIABLE rc
    ERROR_VARIABLE err)
  set(staged_rc ${rc} PARENT_SCOPE)
  set(staged_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_failure what entries said)
  stage("${entries}")
  if(staged_rc EQUAL 0)
    list(APPEND failures "${what}: the staging passed")
  elseif(NOT staged_err MATCHES "${said}")
    list(APPEND failures "${what}: it failed without saying \"${said}\": ${staged_err}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src/solutions ${WORK}/src/parts ${WORK}/stage)
# A semicolon and a bracket too: the staging must not read the page as a list.
set(top "<html><body>\n")
set(part "<p><a href=\"#solution\">Stuck?</a></p>\n<p>&nbsp;</p>\n")
set(head "<a name=\"solution\"></a><h4>A worked solution</h4>\n")
set(tail "<p>Why; [it] works.</p>\n</body>\n</html>\n")
set(solution "<table class=\"example\"><tr><td><tt>SELECT 1;</tt></td></tr></table>\n")
file(WRITE ${WORK}/src/ch01no1.htm "${top}<!--#part try_again.htm-->\n${head}<!--#solution-->\n${tail}")
file(WRITE ${WORK}/src/parts/try_again.htm "${part}")
# A page that is a part, which holds a part and speaks of its chapter.
set(empty "<p>Do chapter <!--#chapter--> again.</p>\n<!--#part try_again.htm-->\n")
file(WRITE ${WORK}/src/parts/empty.htm "${empty}")
file(WRITE ${WORK}/src/ch12no2.htm "<!--#part empty.htm-->\n${head}<!--#solution-->\n${tail}")
file(WRITE ${WORK}/src/solutions/ch12.htm "${solution}")
file(WRITE ${WORK}/src/ch01.htm "<html><body><p>The chapter; no marker.</p></body></html>")
file(WRITE ${WORK}/src/solutions/ch01.htm "${solution}")
file(WRITE ${WORK}/stage/gone.htm "staged by an older table")
# What follows a chapter, and the course's length, from the count the table gives.
set(onward "<p>On to <!--#next-->.</p>\n")
file(WRITE ${WORK}/src/ch01ok.htm "${onward}")
file(WRITE ${WORK}/src/ch12ok.htm "${onward}")
file(WRITE ${WORK}/src/end.htm "<p>All <!--#chapters--> chapters done.</p>\n")
set(table "# chapters 12\nch01.htm\nch01no1.htm solutions/ch01.htm\nch01ok.htm solutions/ch01.htm\nch12no2.htm solutions/ch12.htm\nch12ok.htm solutions/ch12.htm\nend.htm\nface.jpg\n")

stage("${table}")
if(NOT staged_rc EQUAL 0)
  list(APPEND failures "a good tree: the staging failed: ${staged_err}")
else()
  file(READ ${WORK}/stage/ch01no1.htm page)
  if(NOT page STREQUAL "${top}${part}${head}${solution}${tail}")
    list(APPEND failures "the fail page is not its text with the part and solution put in:\n${page}")
  endif()
  file(READ ${WORK}/stage/ch12no2.htm page)
  if(NOT page STREQUAL "<p>Do chapter 12 again.</p>\n${part}${head}${solution}${tail}")
    list(APPEND failures "the part within a part, or the chapter's number, is not put in:\n${page}")
  endif()
  file(READ ${WORK}/stage/ch01.htm page)
  if(NOT page STREQUAL "<html><body><p>The chapter; no marker.</p></body></html>")
    list(APPEND failures "the chapter page is not copied as it is:\n${page}")
  endif()
  file(READ ${WORK}/stage/ch01ok.htm page)
  if(NOT page STREQUAL "<p>On to chapter 2.</p>\n")
    list(APPEND failures "a chapter's pass page does not lead to the next chapter:\n${page}")
  endif()
  file(READ ${WORK}/stage/ch12ok.htm page)
  if(NOT page STREQUAL "<p>On to the end of the course.</p>\n")
    list(APPEND failures "the last chapter's pass page does not lead to the end:\n${page}")
  endif()
  file(READ ${WORK}/stage/end.htm page)
  if(NOT page STREQUAL "<p>All 12 chapters done.</p>\n")
    list(APPEND failures "the end page does not say the table's count:\n${page}")
  endif()
  file(READ ${WORK}/packed.txt packed)
  if(NOT packed STREQUAL "ch01.htm\nch01no1.htm\nch01ok.htm\nch12no2.htm\nch12ok.htm\nend.htm\nface.jpg\n")
    list(APPEND failures "the list to pack is not the table's names:\n${packed}")
  endif()
  if(EXISTS ${WORK}/stage/gone.htm)
    list(APPEND failures "a page the table no longer names is still staged")
  endif()
endif()

string(REPLACE "# chapters 12\n" "" uncounted "${table}")
expect_failure("the course's chapters without a count" "${uncounted}"
               "ch01ok.htm: the course's chapters are asked for, but no line says how many")
expect_failure("a page named but missing" "${table}ch02.htm\n" "ch02.htm: named by the chapter table")
file(WRITE ${WORK}/src/stray.htm "<html></html>")
expect_failure("a page no row names" "${table}" "stray.htm: in .*no row of the chapter table")
file(REMOVE ${WORK}/src/stray.htm)
expect_failure("a marker without a fragment" "ch01.htm\nch01no1.htm\n" "ch01no1.htm: its chapter is asked for")
file(WRITE ${WORK}/src/ch01.htm "<p>Chapter <!--#chapter-->.</p>")
expect_failure("a number without a fragment" "ch01.htm\n" "ch01.htm: its chapter is asked for")
file(WRITE ${WORK}/src/solutions/intro.htm "${solution}")
expect_failure("a number from a fragment that names none" "ch01.htm solutions/intro.htm\n"
               "ch01.htm: its chapter's number is asked for, but solutions/intro.htm names none")
file(REMOVE ${WORK}/src/solutions/intro.htm)
file(WRITE ${WORK}/src/ch01.htm "<html><body><p>The chapter; no marker.</p></body></html>")
file(WRITE ${WORK}/src/parts/loop.htm "<!--#part loop.htm-->\n")
file(WRITE ${WORK}/src/ch01no1.htm "<!--#part loop.htm-->\n")
expect_failure("a part that names itself" "${table}" "ch01no1.htm: more than 16 shared parts, or a part that names itself")
file(WRITE ${WORK}/src/ch01no1.htm "${top}<!--#part try_again.htm-->\n${head}<!--#solution-->\n${tail}")
file(REMOVE ${WORK}/src/parts/loop.htm)
expect_failure("a fragment that is missing" "ch01.htm\nch01no1.htm solutions/ch09.htm\n"
               "solutions/ch09.htm is missing")
file(REMOVE ${WORK}/src/parts/try_again.htm)
expect_failure("the shared part missing" "${table}" "ch01no1.htm: the shared part parts/try_again.htm is missing")

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "the staging puts the solution in and refuses a tree off the table")
