// ReadPackageDescription on arbitrary package bytes.
#include "engine/PackageReader.h"
#include "fuzz/FuzzFile.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::MemoryFile file;
    // Hold rewrites the one memory file in place, so its path stays the same across runs and each
    // run reads only its own bytes.
    const std::string description = ReadPackageDescription(file.Hold(data, size));
    fuzz::Require(description.size() <= kDescriptionMax);
    return 0;
}
