# Writes OUT (a C++ source) with the project version and the git revision the
# build was made from; the file is rewritten only when its text changes, so a
# build after a new commit relinks and other builds do nothing.
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P version_info.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --abbrev=12
  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR revision STREQUAL "")
  set(revision "unknown")
endif()
set(text "// Made by the build from the project version and the git revision.\n#include \"common/version.h\"\n\nnamespace q {\n\nstd::string_view version_number() { return \"${VERSION}\"; }\nstd::string_view build_revision() { return \"${revision}\"; }\n\n}  // namespace q\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
