# Desktop integration (launcher entries, icons, AppStream metadata, manual pages)
# and the Debian package that carries both programs under /usr:
#   cmake --build build --target package      (or tools/package)

set(TW_DESKTOP_SOURCE_DIR "${CMAKE_SOURCE_DIR}/data")
set(TW_DESKTOP_BINARY_DIR "${CMAKE_BINARY_DIR}/desktop")
set(TW_DESKTOP_APPS tarnwell duoscan)
set(TW_METAINFO_IDS org.example.tarnwell.Tarnwell org.example.tarnwell.Duoscan)
set(TW_ICON_SIZES 16 22 24 32 48 64 128 256)

install(FILES ${TW_DESKTOP_SOURCE_DIR}/desktop/tarnwell.desktop ${TW_DESKTOP_SOURCE_DIR}/desktop/duoscan.desktop
        DESTINATION share/applications)
foreach(id IN LISTS TW_METAINFO_IDS)
  configure_file(${TW_DESKTOP_SOURCE_DIR}/desktop/${id}.metainfo.xml ${TW_DESKTOP_BINARY_DIR}/${id}.metainfo.xml @ONLY)
  install(FILES ${TW_DESKTOP_BINARY_DIR}/${id}.metainfo.xml DESTINATION share/metainfo)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/tarnwell)

set(_tw_desktop_outputs)

# The scalable icon is the source; the fixed sizes are rendered from it so the two
# never drift apart.
find_program(TW_RSVG_CONVERT rsvg-convert)
foreach(app IN LISTS TW_DESKTOP_APPS)
  set(svg ${TW_DESKTOP_SOURCE_DIR}/icons/${app}.svg)
  install(FILES ${svg} DESTINATION share/icons/hicolor/scalable/apps)
  if(NOT TW_RSVG_CONVERT)
    continue()
  endif()
  foreach(size IN LISTS TW_ICON_SIZES)
    set(png ${TW_DESKTOP_BINARY_DIR}/icons/${size}x${size}/${app}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TW_DESKTOP_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${TW_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
      DEPENDS ${svg}
      VERBATIM)
    list(APPEND _tw_desktop_outputs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
if(NOT TW_RSVG_CONVERT)
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): the PNG icons are left out of the install")
endif()

# Manual pages, compressed as Debian ships them (no name or time stamp inside).
find_program(TW_GZIP gzip)
foreach(app IN LISTS TW_DESKTOP_APPS)
  configure_file(${TW_DESKTOP_SOURCE_DIR}/man/${app}.1 ${TW_DESKTOP_BINARY_DIR}/man-src/${app}.1 @ONLY)
  if(TW_GZIP)
    set(page ${TW_DESKTOP_BINARY_DIR}/man/${app}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E copy ${TW_DESKTOP_BINARY_DIR}/man-src/${app}.1 ${TW_DESKTOP_BINARY_DIR}/man/${app}.1
      COMMAND ${TW_GZIP} -9nf ${TW_DESKTOP_BINARY_DIR}/man/${app}.1
      DEPENDS ${TW_DESKTOP_BINARY_DIR}/man-src/${app}.1
      VERBATIM)
    list(APPEND _tw_desktop_outputs ${page})
  else()
    set(page ${TW_DESKTOP_BINARY_DIR}/man-src/${app}.1)
  endif()
  install(FILES ${page} DESTINATION share/man/man1)
endforeach()

add_custom_target(tw_desktop_files ALL DEPENDS ${_tw_desktop_outputs})

# The Debian package. Its library dependencies are read from the binaries
# (dpkg-shlibdeps); the Qt platform plugins are only loaded at run time, so they
# are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tarnwell Team")
set(CPACK_PACKAGE_CONTACT "The Tarnwell Team <team@tarnwell.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "project workbench and side-by-side file comparison")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarnwell documents and steers a software project kept in a version-controlled
folder: participants with worklists, milestones, roadmaps, task lists, issue
lists, code reviews and rich-text documents, arranged in a structure tree and
published to HTML, RTF, PDF and text.

Duoscan compares two text files or two folders side by side and writes
difference reports, also from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tarnwell.example.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
