// ReadDayEntry on arbitrary package bytes. The first four bytes choose the day, the quote method,
// the plan's start and whether the text output is written.
#include "engine/PackageReader.h"
#include "fuzz/FuzzFile.h"

using namespace lampstep;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    static fuzz::MemoryFile file;
    ReadingState state;
    state.DayIndex = static_cast<std::int16_t>((data[0] | data[1] << 8) % 366);
    state.settings.QuoteMethod = static_cast<std::int16_t>(1 + data[2] % 3);
    state.settings.SaveFile = data[2] & 0x80;
    state.settings.PlanOffset = static_cast<std::int16_t>(data[3] * 364 / 255);
    const std::string& path = file.Hold(data + 4, size - 4);

    PackageEntry entry;
    std::string output;
    ReadDayEntry(state, path, entry, &output);
    fuzz::Require(entry.Title.size() <= kTitleMax);
    fuzz::Require(entry.Trailer.size() <= kTrailerMax);
    if (HasDayText(entry)) {
        for (const auto& node : entry.Text) {
            fuzz::Require(node.text.size() <= kNodeTextMax);
            for (char c : node.text) fuzz::Require(c == 0 ? false : !(c >= 0x01 && c <= 0x1F));
        }
    } else {
        fuzz::Require(output.empty() || state.settings.SaveFile);
    }
    return 0;
}
