// lsptool import's reading of a devotional's raw entry on arbitrary bytes, with the marks standing
// in for what SWORD's filters leave: the day's chunks fit the format, the program's reader gives
// back no trailer but the reference, the text stays within an entry, and the code page's nearest
// forms use only characters Windows-1252 defines.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Codepage.h"
#include "engine/DayCollection.h"
#include "engine/PackageReader.h"
#include "fuzz/FuzzFile.h"
#include "tools/lsptool/DevotionalMarkup.h"
#include "tools/lsptool/DevotionalPackage.h"
#include "tools/lsptool/NearestForm.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);

    const std::string converted = NearestWindows1252(raw);
    for (const char c : converted) {
        const auto byte = static_cast<unsigned char>(c);
        fuzz::Require(byte < 0x80 || IsPrintableInCodepage(Codepage::kWindows1252, byte));
    }
    fuzz::Require(std::count(converted.begin(), converted.end(), '\0') == std::count(raw.begin(), raw.end(), '\0'));
    (void)ConfigText(raw);

    DevotionalDay day;
    day.paragraphs = PlainParagraphs(MarkParagraphs(raw));
    for (const std::string& p : day.paragraphs) fuzz::Require(!p.empty() && p.front() != ' ' && p.back() != ' ');
    const std::vector<std::string> references = ReferenceTexts(raw);
    if (!references.empty()) day.reference = references.front();
    const std::vector<std::string> chunks = DevotionalChunks(day);

    TextChain chain;
    for (const std::string& chunk : chunks) {
        fuzz::Require(chunk.size() <= kChunkMax);
        std::string text = chunk.substr(0, chunk.find('\0'));
        std::erase_if(text, [](char c) { return c >= 0x01 && c <= 0x1F; });
        chain.push_back({text});
    }
    if (chain.empty()) return 0;
    std::string trailer;
    SplitTrailer(chain, kImportMarker, trailer);
    std::size_t length = 0;
    for (const auto& node : chain) length += node.text.size();
    fuzz::Require(length <= kImportedTextMax);
    if (trailer.empty()) return 0;
    fuzz::Require(trailer.rfind("- ", 0) == 0 && trailer.find(kImportMarker, 1) == std::string::npos);
    fuzz::Require(!day.reference.empty());
    return 0;
}
