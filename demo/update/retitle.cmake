# The updated game data description: the demo's own, with the version in the
# window title, so that applying the update shows in the window's title bar.
#   cmake -DIN=game.toml -DOUT=updated.toml -DVERSION=1.01 -P retitle.cmake
file(READ "${IN}" text)
string(REPLACE "window_title = 'QUELON34 Demo'" "window_title = 'QUELON34 Demo ${VERSION}'" updated "${text}")
if(updated STREQUAL text)
  message(FATAL_ERROR "${IN}: no window_title = 'QUELON34 Demo' line to put the version into")
endif()
file(WRITE "${OUT}" "${updated}")
