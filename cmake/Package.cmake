# Installing and packaging. `cmake --install` lays the game out the way a
# Linux desktop looks for it: the binary, the menu entry, the icon at each
# hicolor size (drawn by the game's own code at build time), the AppStream
# metadata and the manual page. `cpack -G DEB` wraps the same tree in a
# Debian package. Saves never go here: the game keeps them in the player's
# data folder.

# The icon tool has to run on the build machine.
if(CMAKE_CROSSCOMPILING)
  return()
endif()

include(GNUInstallDirs)

set(NT_APP_ID "org.neontunnel.NeonTunnel" CACHE STRING "AppStream component id")
set(NT_RELEASE_DATE "2026-12-23" CACHE STRING "Date of this version, for the metadata and the manual page")
set(NT_PACKAGE_CONTACT "The Neon Tunnel developers <neon-tunnel@localhost>" CACHE STRING
  "Maintainer field of the Debian package")
set(NT_ICON_SIZES 32 48 64 128 256 512)

install(TARGETS neon-tunnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/neon-tunnel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${PROJECT_SOURCE_DIR}/dist/metainfo.xml.in ${PROJECT_BINARY_DIR}/dist/${NT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/${NT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages ship compressed, as Debian's do; -n keeps the build reproducible.
configure_file(${PROJECT_SOURCE_DIR}/dist/neon-tunnel.6.in ${PROJECT_BINARY_DIR}/dist/neon-tunnel.6 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/dist/neon-tunnel.6.gz
  COMMAND gzip -9 -n -k -f ${PROJECT_BINARY_DIR}/dist/neon-tunnel.6
  DEPENDS ${PROJECT_BINARY_DIR}/dist/neon-tunnel.6 VERBATIM)
install(FILES ${PROJECT_BINARY_DIR}/dist/neon-tunnel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

add_executable(neon-tunnel-icon ${PROJECT_SOURCE_DIR}/src/app/icon/main.cpp)
target_link_libraries(neon-tunnel-icon PRIVATE nt_game nt_platform)
set(icons)
foreach(size IN LISTS NT_ICON_SIZES)
  set(png ${PROJECT_BINARY_DIR}/dist/neon-tunnel-${size}.png)
  add_custom_command(OUTPUT ${png} COMMAND neon-tunnel-icon ${size} ${png} DEPENDS neon-tunnel-icon VERBATIM)
  list(APPEND icons ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME neon-tunnel.png)
endforeach()
add_custom_target(neon-tunnel-dist ALL DEPENDS ${icons} ${PROJECT_BINARY_DIR}/dist/neon-tunnel.6.gz)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME neon-tunnel)
set(CPACK_PACKAGE_VENDOR "The Neon Tunnel developers")
set(CPACK_PACKAGE_CONTACT "${NT_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: steer a glowing sphere down an endless neon tunnel")
# Debian wraps the long description; CPack indents each line.
set(CPACK_PACKAGE_DESCRIPTION "A glowing sphere rushes down an endless tunnel of light. Tilt to turn
the tunnel around it, catch the gems and slip past the red lasers,
through sixteen colour stages, with one revive per run and a stored best
score.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Linked libraries come from dpkg-shlibdeps. What the game opens by path or
# loads at run time is listed by hand: the UI font, and the EGL and GLES
# libraries libepoxy opens (Mesa's software renderer is the floor).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1, libgles2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

if(NT_BUILD_TESTS)
  list(JOIN NT_ICON_SIZES " " sizes)
  add_test(NAME package COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check-package
    ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${NT_APP_ID} "${sizes}")
  set_tests_properties(package PROPERTIES ENVIRONMENT "CPACK=${CMAKE_CPACK_COMMAND}")
endif()
