// The Windows face names that games ask for, and the installed families that
// stand in for them.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace q {

// A face name reduced for comparison: full-width ASCII folded to ASCII, ASCII
// letters lower-cased, spaces (both widths) dropped. "ＭＳ ゴシック" and
// "MSゴシック" compare equal. UTF-8 in, UTF-8 out.
std::string normalise_face_name(std::string_view utf8);

// The stand-ins for a Windows face, best first; empty when `normalised` is no
// known Windows face.
std::span<const std::string_view> face_alias_targets(std::string_view normalised);

// The stand-ins tried when a face is not installed at all: fixed-pitch Gothics.
std::span<const std::string_view> fallback_face_targets();

}  // namespace q
