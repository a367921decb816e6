# Writes one variant of the Guru drawing: the drawing shows the mood and the
# backdrop named in its style's selector list, so picking a variant is a
# rewrite of that one line.
#   cmake -DDRAWING=guru.svg -DMOOD=happy -DBACKDROP=square -DOUTPUT=out.svg -P faces.cmake
cmake_minimum_required(VERSION 3.18)
foreach(var DRAWING MOOD BACKDROP OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "faces.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ ${DRAWING} svg)
set(shown ".normal, .square { display: inline }")
string(FIND "${svg}" "${shown}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${DRAWING} lost its line '${shown}'; the face variants cannot be made")
endif()
string(REPLACE "${shown}" ".${MOOD}, .${BACKDROP} { display: inline }" svg "${svg}")
file(WRITE ${OUTPUT} "${svg}")
