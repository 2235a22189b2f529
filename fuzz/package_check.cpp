// The strict package reader of lsptool check and dump on arbitrary bytes: a package it finds
// valid must rebuild to the very same bytes, and the day reader must give, for every day, the
// entry and the description line that its image says.
#include "engine/PackageCheck.h"
#include "fuzz/FuzzFile.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Result<PackageImage> image = InspectPackage(bytes);
    if (image) {
        const Result<std::string> rebuilt = BuildPackageBytes(*image);
        fuzz::Require(rebuilt && *rebuilt == bytes);
        static fuzz::MemoryFile file;
        fuzz::Require(ReaderDisagreement(file.Hold(data, size), *image).empty());
    }
    return 0;
}
