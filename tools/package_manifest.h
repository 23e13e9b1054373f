// The manifest of an update package, a TOML file:
//
//   title = "『デモ』修正プログラム"
//   version = "1.01"                      # optional; "" keeps the title alone
//   picture = "picture.png"               # 320 x 240 PNG or BMP, beside the manifest
//   vendor = "Studio Quelon"              # registry key under HKEY_CURRENT_USER\Software
//   product = "QUELONDEMO"                # registry key under the vendor key
//   installed_text = "..."                # optional
//   not_installed_text = "『デモ』がインストールされていません。"
//
//   [[file]]
//   path = '0\TXT\SEEN0001.TXT'           # below the install directory
//   source = "TXT/SEEN0001.TXT"           # the new contents, below the source folder
//
// The source folder is the manifest's own folder unless another is given.
#pragma once
#include <string>

#include "tools/package_builder.h"

namespace q::tool {

// Reads the manifest and every file it names. An error says "FILE: problem" (with
// the line where there is one).
Result<PackageContents> load_package_manifest(const std::string& manifest_path, const std::string& source_dir);

}  // namespace q::tool
