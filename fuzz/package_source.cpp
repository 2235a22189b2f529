// The package source parser. Whatever it accepts must build, check clean, and come back
// byte for byte through dump and build.
#include "fuzz/FuzzFile.h"
#include "tools/lsptool/PackageCheck.h"
#include "tools/lsptool/PackageSource.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PackageImage image;
    std::vector<SourceError> errors;
    if (!ParsePackageSource(std::string_view(reinterpret_cast<const char*>(data), size), image, errors)) {
        fuzz::Require(!errors.empty());
        return 0;
    }
    const auto bytes = BuildPackageBytes(image);
    fuzz::Require(bytes.has_value());
    PackageImage inspected;
    std::vector<std::string> problems;
    InspectPackage(*bytes, inspected, problems);
    fuzz::Require(problems.empty());
    PackageImage reparsed;
    fuzz::Require(ParsePackageSource(FormatPackageSource(inspected), reparsed, errors));
    fuzz::Require(BuildPackageBytes(reparsed) == bytes);
    return 0;
}
