// A check of TOML text before it reaches the TOML library. TOML allows
// characters outside ASCII only in strings and comments; elsewhere the library
// this project uses (toml++ 3.3) reaches an unreachable branch for many of them
// (U+00A1-U+0499, most of U+2C5E-U+3057, U+FB26-U+FEFE) while it looks for
// whitespace, which is undefined behaviour. So they are refused here first.
#pragma once
#include <string>
#include <string_view>

#include "common/result.h"

namespace q {

// Fails with "NAME:LINE: ..." at the first byte outside ASCII that stands
// outside a string or a comment.
Status check_toml_text(std::string_view text, const std::string& name);

}  // namespace q
