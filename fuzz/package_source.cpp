// The package source parser. Whatever it accepts must build, check clean, and come back
// byte for byte through dump and build.
#include "engine/PackageCheck.h"
#include "fuzz/FuzzFile.h"
#include "tools/lsptool/PackageSource.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Result<PackageImage> image = ParsePackageSource(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!image) {
        fuzz::Require(!image.Error().Problems().empty());
        return 0;
    }
    const Result<std::string> bytes = BuildPackageBytes(*image);
    fuzz::Require(bytes.Ok());
    const Result<PackageImage> inspected = InspectPackage(*bytes);
    fuzz::Require(inspected.Ok());
    const Result<PackageImage> reparsed = ParsePackageSource(FormatPackageSource(*inspected));
    fuzz::Require(reparsed.Ok());
    const Result<std::string> rebuilt = BuildPackageBytes(*reparsed);
    fuzz::Require(rebuilt && *rebuilt == *bytes);
    return 0;
}
