# Runs at install time: writes the menu entry with the launcher's absolute path.
set(launcher "${CMAKE_INSTALL_PREFIX}/${ORBITRA_INSTALL_BINDIR}/orbitra")
if(IS_ABSOLUTE "${ORBITRA_INSTALL_BINDIR}")
  set(launcher "${ORBITRA_INSTALL_BINDIR}/orbitra")
endif()

# A desktop entry's string values escape the backslash; Exec then quotes its
# argument the way a shell's double quotes do, and doubles the field code sign.
string(REPLACE "\\" "\\\\" value "${launcher}")
set(ORBITRA_DESKTOP_TRY_EXEC "${value}")
string(REPLACE "\\\\" "\\\\\\\\" quoted "${value}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\\\${special}" quoted "${quoted}")
endforeach()
string(REPLACE "%" "%%" quoted "${quoted}")
set(ORBITRA_DESKTOP_EXEC "\"${quoted}\"")

set(entry "${ORBITRA_DESKTOP_WORK_DIR}/${ORBITRA_APP_ID}.desktop")
configure_file("${ORBITRA_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${ORBITRA_INSTALL_DATADIR}/applications"
     TYPE FILE FILES "${entry}")
