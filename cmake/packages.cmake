# The Debian packages, one per install component (cmake/install.cmake), made by
# CPack's DEB generator: `cpack -G DEB` in the build folder, or
# scripts/make-packages.sh, which also checks them with lintian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelon34)
set(CPACK_PACKAGE_VENDOR "quelon34 maintainers")
set(CPACK_PACKAGE_CONTACT "quelon34 maintainers <maintainers@users.noreply.c-seed-a92420cf.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL engine tools demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_ENGINE_PACKAGE_NAME quelon34)
set(CPACK_DEBIAN_ENGINE_PACKAGE_SECTION misc)  # "games" asks for the programs in /usr/games
# The message text needs a Japanese font; the demo is the engine's first game.
set(CPACK_DEBIAN_ENGINE_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_DEBIAN_ENGINE_PACKAGE_RECOMMENDS "quelon34-demo, fonts-ipafont-mincho")
set(CPACK_DEBIAN_ENGINE_DESCRIPTION
"visual-novel engine for games made for Quelon34
quelon34 plays visual novels made for the Quelon34 engine for Windows
natively, from their original game data: pictures with transitions and
effects, music, voices and movies, saves with thumbnails, the option
dialog. Started without a game it shows the player's game library.

The package also holds quelon34-update, which applies a game's update
package to an installed game.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME quelon34-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
"toolchain for making games for the quelon34 engine
qtool prepares game data for quelon34: the scenario assembler and
disassembler, the picture, mask, cursor, sound, game-data and update
package builders, and qtool new and qtool build, which start a new game
and turn its sources into an installed game tree.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME quelon34-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION games)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "quelon34 (>= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEMO_DESCRIPTION
"demo game for the quelon34 engine
A short visual novel that shows what quelon34 plays: a title page, a
story with music, voices and an effect, movies, saves, the effects of
the engine and an update package for the updater.")

include(CPack)
