/*
 * Reads whole files as bytes or as lines, writes a file whole after making its folder, and gives
 * tests a scratch folder under /tmp. TempDir keeps an empty path when the folder cannot be made;
 * Valid reports that, and the destructor then has nothing to remove.
 */
#include "tests/support/Files.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace lampstep::testing {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Streaming the whole buffer in binary mode gives every byte back unchanged, CR LF pairs
    // included; a file that does not open leaves the text empty.
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    // getline drops each '\n'; a last line without one still counts, and an empty file gives no
    // lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) {
        std::error_code ignored;  // a failed folder shows as the missing file in the test
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TempDir::TempDir(const std::string& prefix) {
    const std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp fills the six X's in place, so the name must be a writable, NUL-ended copy; when it
    // fails path_ stays empty.
    if (::mkdtemp(name.data()) != nullptr) path_ = name.data();
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace lampstep::testing
