// Package manifests (qtool package build): any text either gives the package's
// contents or is refused naming the manifest. The files it names are looked
// for in a folder that does not exist, so none is ever read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/package_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quelon-fuzz-manifest-" + std::to_string(getpid()) + ".toml";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    q::Result<q::tool::PackageContents> c = q::tool::load_package_manifest(path, "/dev/null/quelon-fuzz/");
    if (!c && c.message().empty()) std::abort();
    std::remove(path.c_str());
    return 0;
}
