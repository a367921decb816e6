# The Debian package, `make deb`: CPack's DEB generator over the install rules
# above, with the files a Debian package carries besides (manual pages,
# copyright, changelog, AppStream metadata). The gzipped files are made at
# configure time with gzip -n, so they hold no time stamp or name, and every
# date comes from SOURCE_DATE_EPOCH when it is set, as reproducible builds set
# it: the package built twice from one commit differs in nothing but the time
# stamps of its archive members.
set(ORBITRA_MAINTAINER_EMAIL "orbitra@users.noreply.invalid" CACHE STRING
    "The address that the package and its changelog name")
set(ORBITRA_HOMEPAGE "https://orbitra.invalid/" CACHE STRING "The project's home page")
set(ORBITRA_SCREENSHOT_URL "${ORBITRA_HOMEPAGE}screenshot.png" CACHE STRING
    "Where the AppStream screenshot is published")
string(TIMESTAMP ORBITRA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP ORBITRA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(packed ${CMAKE_CURRENT_BINARY_DIR}/packed)
file(MAKE_DIRECTORY ${packed})
find_program(ORBITRA_GZIP gzip REQUIRED)
# configure_file's copy of SOURCE, gzipped -9n into packed/NAME.gz.
function(orbitra_gzipped source name)
  configure_file(${source} ${packed}/${name} @ONLY)
  execute_process(COMMAND ${ORBITRA_GZIP} -9nf ${packed}/${name} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${packed}/${name} failed")
  endif()
endfunction()

set(ORBITRA_VERSION ${PROJECT_VERSION})
foreach(page orbitra.1 orbitra-gen.1)
  orbitra_gzipped(${CMAKE_CURRENT_SOURCE_DIR}/man/${page} ${page})
  install(FILES ${packed}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/orbitra)
orbitra_gzipped(${CMAKE_CURRENT_SOURCE_DIR}/changelog.in changelog)
configure_file(copyright.in ${packed}/copyright @ONLY)
install(FILES ${packed}/changelog.gz ${packed}/copyright DESTINATION ${doc_dir})

configure_file(orbitra.metainfo.xml.in ${packed}/${ORBITRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packed}/${ORBITRA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbitra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Orbitra developers <${ORBITRA_MAINTAINER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learn SQL on a galaxy of stars, planets and moons")
# CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orbitra teaches SQL on a fictional galaxy kept in a real SQLite database.
Statements typed into its editor run on the galaxy and show their results
as tables, while the galaxy, drawn in three dimensions with OpenGL, changes
as they move, delete, add or highlight stars.
.
A guide leads through numbered chapters, from the first SELECT to joins,
grouping, views and triggers, and judges each exercise. The package also
holds orbitra-gen, which writes a galaxy database from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORBITRA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GTK draws its SVG icons through librsvg's loader; without one, its dialogs
# lack their icons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "librsvg2-common")
set(CPACK_STRIP_FILES ON)
# Installed under DESTDIR, so the menu entry names the real /usr/bin/orbitra.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
