// The package inspector of lsptool check and dump on arbitrary bytes: a package it finds valid
// must rebuild to the very same bytes.
#include "fuzz/FuzzFile.h"
#include "tools/lsptool/PackageCheck.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Result<PackageImage> image = InspectPackage(bytes);
    if (image) {
        const Result<std::string> rebuilt = BuildPackageBytes(*image);
        fuzz::Require(rebuilt && *rebuilt == bytes);
    }
    return 0;
}
