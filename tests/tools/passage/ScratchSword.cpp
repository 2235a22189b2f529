/*
 * Builds a private SWORD library under /tmp for one test. The constructor makes a scratch folder
 * with its own mods.d and home, copies in the .conf of each requested installed module, links
 * modules/ to the installed data, and points SWORD_PATH and HOME at the folder after saving their
 * old values. AddCopies writes more .conf files that reuse a found module's data under new names,
 * relying on names_ and confs_ staying index-aligned. The destructor restores both variables and
 * deletes the folder, but only when the folder was made.
 */
#include "tests/tools/passage/ScratchSword.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>

namespace lampstep::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kInstalled = "/usr/share/sword";

// Copies the value, so later setenv calls cannot alter what was saved; an unset variable becomes
// nullopt, which Restore turns back into unsetenv.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

// The module a configuration file describes, when its abbreviation is `abbreviation`.
std::optional<std::string> ModuleOf(const fs::path& conf, const std::string& abbreviation) {
    std::ifstream in(conf);
    std::string name;
    bool matches = false;
    for (std::string line; std::getline(in, line);) {
        // Drops a trailing carriage return so files with CRLF endings still match exactly.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first bracketed line names the module; "[]" is too short to count.
        if (name.empty() && line.size() > 2 && line.front() == '[' && line.back() == ']') {
            name = line.substr(1, line.size() - 2);
        }
        // The whole line must match, so a request for "KJ" does not match "Abbreviation=KJV".
        if (line == "Abbreviation=" + abbreviation) matches = true;
    }
    if (!matches || name.empty()) return std::nullopt;
    return name;
}

}  // namespace

ScratchSword::ScratchSword(const std::vector<std::string>& abbreviations) {
    char pattern[] = "/tmp/lampstep-sword-XXXXXX";
    // On failure root_ stays empty and the environment is untouched, so the destructor does
    // nothing.
    if (!mkdtemp(pattern)) {
        problem_ = "no scratch folder";
        return;
    }
    root_ = pattern;
    library_ = root_ / "library";
    home_ = root_ / "home";
    fs::create_directories(library_ / "mods.d");
    fs::create_directories(home_);
    fs::create_directory_symlink(kInstalled / "modules", library_ / "modules");
    for (const std::string& abbreviation : abbreviations) {
        std::error_code error;
        bool found = false;
        // The error_code overload keeps a missing installed mods.d from throwing; the abbreviation
        // is then reported missing.
        for (const fs::directory_entry& entry : fs::directory_iterator(kInstalled / "mods.d", error)) {
            const std::optional<std::string> name = ModuleOf(entry.path(), abbreviation);
            // Only the first matching file met is copied, so each abbreviation found adds exactly
            // one entry to names_ and confs_.
            if (!name || found) continue;
            fs::copy_file(entry.path(), library_ / "mods.d" / entry.path().filename());
            names_.push_back(*name);
            confs_.push_back(entry.path());
            found = true;
        }
        // Each missing abbreviation is appended with a trailing space, so one string can list
        // several.
        if (!found) problem_ += "no SWORD module " + abbreviation + " in " + kInstalled.string() + " (scripts/deps) ";
    }
    oldSwordPath_ = Env("SWORD_PATH");
    oldHome_ = Env("HOME");
    setenv("SWORD_PATH", library_.c_str(), 1);
    setenv("HOME", home_.c_str(), 1);
}

void ScratchSword::AddCopies(std::size_t index, const std::vector<std::string>& abbreviations) {
    // An index with no found module writes nothing.
    if (index >= confs_.size()) return;
    std::ifstream in(confs_[index]);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const std::string& abbreviation : abbreviations) {
        const std::string name = "Copy" + abbreviation;
        std::ofstream out(library_ / "mods.d" / (name + ".conf"));
        for (const std::string& line : lines) {
            // The source section header is renamed and each Abbreviation= line replaced; every
            // other line is kept, so the copy reads the same data.
            if (line.rfind("[" + names_[index] + "]", 0) == 0) out << "[" << name << "]\n";
            else if (line.rfind("Abbreviation=", 0) == 0) out << "Abbreviation=" << abbreviation << "\n";
            else out << line << "\n";
        }
    }
}

ScratchSword::~ScratchSword() {
    if (root_.empty()) return;
    Restore("SWORD_PATH", oldSwordPath_);
    Restore("HOME", oldHome_);
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, error);
}

}  // namespace lampstep::testing
