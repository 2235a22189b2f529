// resource_ids NAMESPACE RESOURCE-FILE HEADER [SHOWN-PATH]: writes the header of the named ids
// of one resource file (see IdHeader.h), which names its source by SHOWN-PATH (the file's path in
// the source tree) or else by RESOURCE-FILE as given. The header is rewritten only when it changes, so
// that only the code using a changed file's names is built again.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Resources.h"
#include "tools/resource-ids/IdHeader.h"

namespace {

bool ReadAll(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: resource_ids NAMESPACE RESOURCE-FILE HEADER [SHOWN-PATH]\n");
        return 2;
    }
    const std::filesystem::path source = argv[2];
    const std::filesystem::path target = argv[3];
    std::string text;
    if (!ReadAll(source, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[2]);
        return 1;
    }
    lampstep::ResourceScript script;
    if (const lampstep::Result<void> read = lampstep::ParseResourceScript(text, script); !read) {
        const lampstep::Problem& problem = read.Error().Problems().front();
        std::fprintf(stderr, "%s:%zu: %s\n", argv[2], problem.line, problem.message.c_str());
        return 1;
    }
    const lampstep::Result<std::string> header = lampstep::BuildIdHeader(script, argv[1], argc == 5 ? argv[4] : argv[2]);
    if (!header) {
        std::fprintf(stderr, "%s: %s\n", argv[2], header.Error().Message().c_str());
        return 1;
    }
    std::string old;
    if (ReadAll(target, old) && old == *header) return 0;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << *header;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
