/*
 * Turns a PackageImage into package bytes. BuildPackageBytes first checks the image against the
 * format's limits. It then fills a zeroed header with kind, reserved word, titles and marker. Each
 * day's chunks are appended while the day's start goes into the offset table, followed by the
 * description offset, the spare offsets, the description chunk and the trailing bytes.
 * WritePackageFile builds first and opens the file only once building has succeeded.
 */
#include "engine/PackageWriter.h"

#include <fstream>

namespace lampstep {

namespace {

// The length byte is the size cut to eight bits, so callers check chunks against 255 beforehand.
void AppendChunk(std::string& out, const std::string& text) {
    out += static_cast<char>(static_cast<unsigned char>(text.size()));
    out += text;
}

}  // namespace

Result<std::string> BuildPackageBytes(const PackageImage& image) {
    if (!IsAcceptedKind(image.Kind)) return Error("kind " + std::to_string(image.Kind) + " is not accepted");
    if (image.Titles.empty() || image.Titles.size() > kMaxTitles)
        return Error("a package has " + TitleCountRange() + " titles, not " + std::to_string(image.Titles.size()));
    for (std::size_t i = 0; i < image.Titles.size(); ++i) {
        const auto& title = image.Titles[i];
        if (title.Text.size() > kTitleSlotSize - 1)
            return Error("title " + std::to_string(i + 1) + " has " + std::to_string(title.Text.size()) +
                         " characters; at most " + std::to_string(kTitleMax) + " fit");
        // Padding, when given, must fill the slot exactly: a 12-byte title takes 28 bytes of
        // padding.
        if (!title.Padding.empty() && title.Padding.size() != kTitleSlotSize - 1 - title.Text.size())
            return Error("the padding of title " + std::to_string(i + 1) + " must fill the slot's " +
                         std::to_string(kTitleSlotSize - 1 - title.Text.size()) + " bytes");
    }
    if (image.Description.size() > kDescriptionMax) return Error("the description is longer than " + std::to_string(kDescriptionMax) + " bytes");

    const std::size_t n = image.Titles.size();
    // Zero-filled, so a slot without padding keeps zeros after its text; with two titles this is 5
    // + 82 + 1480 = 1567 bytes.
    std::string out(HeaderSize(n), '\0');
    out[0] = static_cast<char>(image.Kind);
    PutLe16(out, 1, image.Reserved);
    out[3] = static_cast<char>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t slot = 4 + i * kTitleSlotSize;
        out[slot] = static_cast<char>(image.Titles[i].Text.size());
        out.replace(slot + 1, image.Titles[i].Text.size(), image.Titles[i].Text);
        if (!image.Titles[i].Padding.empty())
            out.replace(slot + 1 + image.Titles[i].Text.size(), image.Titles[i].Padding.size(), image.Titles[i].Padding);
    }
    const std::size_t table = OffsetTablePosition(n);
    // The byte just before the offset table: with one title the slot spans 4 to 44, the marker
    // sits at 45 and the table starts at 46.
    out[table - 1] = image.TrailerMarker;

    constexpr std::uint64_t kMaxFile = 0xFFFFFFFFu;
    for (std::size_t d = 0; d < kPackageDays; ++d) {
        // Checked before each offset is stored, since the offset must fit in 32 bits.
        if (out.size() > kMaxFile) return Error("the package outgrows the 4 GB its offsets can reach");
        PutLe32(out, table + 4 * d, static_cast<std::uint32_t>(out.size()));
        const auto& chunks = image.Days[d];
        // An empty day still gets a zero-length chunk, so its offset points at a length byte.
        if (chunks.empty()) AppendChunk(out, {});
        for (const auto& chunk : chunks) {
            if (chunk.size() > kChunkMax)
                return Error("day " + std::to_string(d) + " has a chunk of " + std::to_string(chunk.size()) +
                             " bytes; at most " + std::to_string(kChunkMax) + " fit");
            AppendChunk(out, chunk);
        }
    }
    if (out.size() > kMaxFile) return Error("the package outgrows the 4 GB its offsets can reach");
    // This offset also marks where day 365 ends.
    PutLe32(out, table + 4 * kDescriptionEntry, static_cast<std::uint32_t>(out.size()));
    for (std::size_t i = 0; i < image.SpareOffsets.size(); ++i)
        PutLe32(out, table + 4 * (kDescriptionEntry + 1 + i), image.SpareOffsets[i]);
    AppendChunk(out, image.Description);
    out += image.Trailing;
    return out;
}

Result<void> WritePackageFile(const std::filesystem::path& path, const PackageImage& image) {
    const auto bytes = BuildPackageBytes(image);
    if (!bytes) return bytes.Error();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    file.close();
    // Checked after close, so failures to open, write or flush all show up here.
    if (!file) return Error("cannot write " + path.string());
    return {};
}

}  // namespace lampstep
