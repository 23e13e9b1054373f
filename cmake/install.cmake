# What `cmake --install` puts under the prefix, in three components that are
# also the three Debian packages (cmake/packages.cmake):
#   engine  bin/quelon34, bin/quelon34-update, share/quelon34/resources/, the
#           desktop entry, its icons, the AppStream metadata and both manual pages
#   tools   bin/qtool and its manual page
#   demo    share/quelon34/demo/ (the installed demo game tree)
# The engine finds its resources and the demo from its own place (bin/../share/
# quelon34/), so a prefix can be moved whole; nothing installed names the build.
include(GNUInstallDirs)
set(QUELON_SHARE ${CMAKE_INSTALL_DATADIR}/quelon34)
set(QUELON_APP_ID org.quelon34.Quelon34)
set(QUELON_RELEASE_DATE 2027-01-04)  # the newest entry of packaging/changelog

install(TARGETS quelon34 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT engine)
install(TARGETS qtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
# "update" is too common a name for a program in a shared bin/: the installed
# updater is the same program linked under the name quelon34-update.
add_executable(quelon34-update ${PROJECT_SOURCE_DIR}/updater/main.cpp)
target_link_libraries(quelon34-update PRIVATE q_updater q_platform_sdl)
set_target_properties(quelon34-update PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
install(TARGETS quelon34-update RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT engine)

install(FILES ${PROJECT_BINARY_DIR}/bin/resources/version.png ${PROJECT_BINARY_DIR}/bin/resources/banner.png
        DESTINATION ${QUELON_SHARE}/resources COMPONENT engine OPTIONAL)

# The demo as built, without saves or backups that runs from the build tree left.
install(DIRECTORY ${PROJECT_BINARY_DIR}/demo/install/ DESTINATION ${QUELON_SHARE}/demo COMPONENT demo
        REGEX "/0/SAV$" EXCLUDE
        REGEX "\\.(BAK|bak|tmp)$" EXCLUDE)

# The desktop entry, the icons made from the version page's picture, the metainfo.
set(QUELON_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${QUELON_PACKAGING}/${QUELON_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT engine)
configure_file(${QUELON_PACKAGING}/${QUELON_APP_ID}.metainfo.xml ${PROJECT_BINARY_DIR}/packaging/${QUELON_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${QUELON_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT engine)

set(QUELON_ICON_SIZES 16 24 32 48 64 128 256)
set(QUELON_ICONS_DIR ${PROJECT_BINARY_DIR}/packaging/icons)
if(QUELON_CONVERT)
  set(icons)
  foreach(size IN LISTS QUELON_ICON_SIZES)
    list(APPEND icons ${QUELON_ICONS_DIR}/${size}x${size}/quelon34.png)
    install(FILES ${QUELON_ICONS_DIR}/${size}x${size}/quelon34.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT engine)
  endforeach()
  add_custom_command(OUTPUT ${icons}
    COMMAND ${QUELON_PACKAGING}/make_icons.sh ${QUELON_CONVERT} ${PROJECT_BINARY_DIR}/bin/resources/version.png
            ${QUELON_ICONS_DIR}
    DEPENDS ${QUELON_PACKAGING}/make_icons.sh ${PROJECT_BINARY_DIR}/bin/resources/version.png
    COMMENT "Making the program's icons")
  add_custom_target(program_icons ALL DEPENDS ${icons})
  add_dependencies(program_icons engine_pictures)
endif()

# Manual pages from each program's --help.
find_program(QUELON_HELP2MAN help2man)
set(QUELON_MAN_DIR ${PROJECT_BINARY_DIR}/packaging/man)
if(QUELON_HELP2MAN)
  file(MAKE_DIRECTORY ${QUELON_MAN_DIR})
  set(pages)
  foreach(entry "quelon34|quelon34|play visual novels made for the Quelon34 engine|engine"
                "quelon34-update|quelon34-update|apply an update package to an installed game|engine"
                "qtool|qtool|prepare game data for the Quelon34 engine|tools")
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 target)
    list(GET fields 1 name)
    list(GET fields 2 description)
    list(GET fields 3 component)
    add_custom_command(OUTPUT ${QUELON_MAN_DIR}/${name}.1.gz
      COMMAND ${QUELON_PACKAGING}/make_manpage.sh ${QUELON_HELP2MAN} $<TARGET_FILE:${target}> ${name}
              "${description}" ${QUELON_MAN_DIR}/${name}.1.gz
      DEPENDS ${target} ${QUELON_PACKAGING}/make_manpage.sh
      COMMENT "Writing the manual page of ${name}")
    list(APPEND pages ${QUELON_MAN_DIR}/${name}.1.gz)
    install(FILES ${QUELON_MAN_DIR}/${name}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
  endforeach()
  add_custom_target(manual_pages ALL DEPENDS ${pages})
else()
  message(WARNING "help2man was not found: no manual pages are made or installed")
endif()

# Each package's copyright and changelog, as Debian keeps them.
set(QUELON_DOC_DIR ${PROJECT_BINARY_DIR}/packaging/doc)
add_custom_command(OUTPUT ${QUELON_DOC_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUELON_DOC_DIR}
  COMMAND gzip -9n -c ${QUELON_PACKAGING}/changelog > ${QUELON_DOC_DIR}/changelog.gz
  DEPENDS ${QUELON_PACKAGING}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(package_docs ALL DEPENDS ${QUELON_DOC_DIR}/changelog.gz)
foreach(pair "engine|quelon34" "tools|quelon34-tools" "demo|quelon34-demo")
  string(REPLACE "|" ";" fields "${pair}")
  list(GET fields 0 component)
  list(GET fields 1 package)
  install(FILES ${QUELON_PACKAGING}/copyright ${QUELON_DOC_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()

# The layout of an install and a moved prefix playing the demo. The sanitizer
# builds leave it out: their programs carry the build's paths by design.
if(NOT QUELON_SANITIZE AND NOT QUELON_TSAN AND NOT QUELON_FUZZ)
  add_test(NAME Install.AMovedPrefixPlaysTheDemoAndNamesNoBuildPath
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/install-layout.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  set_tests_properties(Install.AMovedPrefixPlaysTheDemoAndNamesNoBuildPath PROPERTIES TIMEOUT 120)
endif()
