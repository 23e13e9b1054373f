// Running another program and waiting for it: the program file and its
// arguments are passed as they are (no shell), its standard output and error
// go to files.
#pragma once
#include <string>
#include <vector>

#include "common/result.h"

namespace q {

struct ChildRun {
    std::string program;            // a path to the program file
    std::vector<std::string> args;  // without the program's own name
    std::string out_file;           // standard output goes here ("": /dev/null)
    std::string err_file;           // standard error goes here ("": /dev/null)
};

// The program's exit status; an error when it could not be started, or when
// it ended by a signal (naming it).
Result<int> run_child(const ChildRun& run);

}  // namespace q
