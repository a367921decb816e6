# The folders' layers, the one table of which folder may use which: a folder
# includes headers of, and links libraries of, only the folders after its
# arrow. The check reads every source and header of the folders as they are
# on disk (both include forms) and the links the build declares, and fails on
# any other edge, on a link the table does not allow, and on an include
# without a declared link. It runs as a step of the build, before any of the
# folders' targets compiles, so a forbidden edge stops `make run` too; the
# test folder_edges_allowed runs the same check.
set(ORBITRA_LAYER_FOLDERS app ui workbench query galaxy view guide)
set(allowed_edges
  "app -> ui workbench galaxy"
  "ui -> workbench query galaxy view guide"
  "workbench -> query galaxy guide"
  "view -> query"
  "guide -> query")

set(allowed "")
foreach(row ${allowed_edges})
  string(REGEX MATCH "^([a-z]+) ->(.*)$" matched "${row}")
  string(REPLACE " " ";" targets "${CMAKE_MATCH_2}")
  foreach(to ${targets})
    list(APPEND allowed "${CMAKE_MATCH_1}>${to}")
  endforeach()
endforeach()

# The links between folders that the targets declare, as "from>to:target>dependency".
set(declared "")
set(layer_targets "")
set(layer_sources "")
foreach(folder ${ORBITRA_LAYER_FOLDERS})
  file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND layer_sources ${folder_sources})
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY")
      list(APPEND layer_targets ${target})
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(dependency ${links})
      if(NOT TARGET ${dependency})
        continue()
      endif()
      get_target_property(imported ${dependency} IMPORTED)
      if(imported)
        continue()
      endif()
      get_target_property(dependency_dir ${dependency} SOURCE_DIR)
      file(RELATIVE_PATH to ${CMAKE_SOURCE_DIR} ${dependency_dir})
      if(to IN_LIST ORBITRA_LAYER_FOLDERS AND NOT to STREQUAL folder)
        list(APPEND declared "${folder}>${to}:${target}>${dependency}")
      endif()
    endforeach()
  endforeach()
endforeach()

string(REPLACE ";" "|" ORBITRA_LAYER_ALLOWED "${allowed}")
string(REPLACE ";" "|" ORBITRA_LAYER_DECLARED "${declared}")
string(REPLACE ";" "|" folders_joined "${ORBITRA_LAYER_FOLDERS}")
set(ORBITRA_LAYER_CHECK_ARGS -DTREE=${CMAKE_SOURCE_DIR} "-DFOLDERS=${folders_joined}"
    "-DALLOWED=${ORBITRA_LAYER_ALLOWED}" "-DDECLARED=${ORBITRA_LAYER_DECLARED}"
    -P ${CMAKE_SOURCE_DIR}/cmake/folder_edges_check.cmake)

set(stamp ${CMAKE_BINARY_DIR}/folder_edges.stamp)
add_custom_command(OUTPUT ${stamp}
  COMMAND ${CMAKE_COMMAND} -DSTAMP=${stamp} ${ORBITRA_LAYER_CHECK_ARGS}
  DEPENDS ${layer_sources} ${CMAKE_SOURCE_DIR}/cmake/folder_edges_check.cmake
          ${CMAKE_SOURCE_DIR}/cmake/OrbitraLayers.cmake
  COMMENT "Checking the folders' layers"
  VERBATIM)
add_custom_target(orbitra_folder_edges DEPENDS ${stamp})
foreach(target ${layer_targets})
  add_dependencies(${target} orbitra_folder_edges)
endforeach()
