# The toolkit's settings, found once for the whole build:
#   orbitra_wx       the window libraries (stc, gl, html, core, base);
#   orbitra_wx_base  the base library alone (files, archives, strings), for
#                    the tests that read the guide archive without a display.
function(orbitra_toolkit_target name)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${name} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(${name} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES})
  set(ORBITRA_WX_INCLUDE_DIRS ${wxWidgets_INCLUDE_DIRS} PARENT_SCOPE)
endfunction()

orbitra_toolkit_target(orbitra_wx_base base)
orbitra_toolkit_target(orbitra_wx stc gl html core base)
