#pragma once
// A SWORD library of the test's own: a scratch folder whose mods.d holds the configuration of
// the installed modules asked for (found by their abbreviation) and whose modules/ leads to
// their data, with SWORD_PATH and HOME pointing at it, so that neither the user's ~/.sword nor
// other installed modules take part.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lampstep::testing {

class ScratchSword {
public:
    // `abbreviations` of modules installed in /usr/share/sword, such as {"KJV", "WEB"}.
    explicit ScratchSword(const std::vector<std::string>& abbreviations);
    ~ScratchSword();
    ScratchSword(const ScratchSword&) = delete;
    ScratchSword& operator=(const ScratchSword&) = delete;

    // More modules, each a copy of the module of `ModuleNames()[index]` (its text and all) under
    // the name "Copy" + abbreviation and the abbreviation given.
    void AddCopies(std::size_t index, const std::vector<std::string>& abbreviations);

    // Empty when all were found; otherwise what is missing.
    const std::string& Problem() const { return problem_; }
    // The module name of each abbreviation, in the order asked.
    const std::vector<std::string>& ModuleNames() const { return names_; }
    const std::filesystem::path& Library() const { return library_; }
    const std::filesystem::path& Home() const { return home_; }

private:
    std::filesystem::path root_;
    std::filesystem::path library_;
    std::filesystem::path home_;
    std::vector<std::string> names_;
    std::vector<std::filesystem::path> confs_;
    std::string problem_;
    std::optional<std::string> oldSwordPath_;
    std::optional<std::string> oldHome_;
};

}  // namespace lampstep::testing
