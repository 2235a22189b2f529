#pragma once
// Files and folders for tests: whole files in and out as bytes, and a scratch folder that is
// gone when the test is.
#include <filesystem>
#include <string>
#include <vector>

namespace lampstep::testing {

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// The file's lines without their ends; none when it cannot be read.
std::vector<std::string> ReadLines(const std::filesystem::path& path);
// Writes `bytes` as the whole file, making its folder first when it is missing.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh folder under /tmp named after `prefix`, removed with everything in it at the end.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "lampstep-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool Valid() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }  // NOLINT: used where a path is
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace lampstep::testing
