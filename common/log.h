// The one way the programs print a line for a person: "PROGRAM: message".
// The program name is the running program's own (quelon34, update, qtool).
#pragma once
#include <string_view>

#include "common/result.h"

namespace q {

// Writes "PROGRAM: text" and a newline on stderr, in one write.
void log_line(std::string_view text);

// Writes "PROGRAM COMMAND: text" (a tool's subcommand speaking, "qtool mcg: ...").
void log_line_for(std::string_view command, std::string_view text);

// Writes text that already says where it comes from ("FILE:LINE: problem", a
// message box's "CAPTION: text", a usage text) as it is, ending it with a
// newline when it has none.
void log_text(std::string_view line);

// Writes the error's message as log_line does.
inline void log_error(const Error& error) { log_line(error.message); }

// The name the lines start with (the program file's base name).
std::string_view program_name();

}  // namespace q
