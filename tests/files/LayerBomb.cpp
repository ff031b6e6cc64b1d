/*
 * Builds the file in memory around a single compressed strip: one strip of equal sample bytes is
 * deflated and stored once. A table of strip offsets and a table of byte counts then repeat that
 * stream's place and length as many times as a page has strips. Every page's directory points at
 * these same two tables, so a further page costs no more than its directory.
 */
#include "LayerBomb.h"

#include <zlib.h>

#include "TiffBuilder.h"

namespace tv {

namespace {

constexpr std::uint16_t kDeflate = 8;

std::vector<unsigned char> Deflated(const std::vector<unsigned char>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<unsigned char> out(size);
    // The size goes in as the room in the buffer and comes back as the length written, so the
    // buffer can be cut to it only after this call.
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK) {
        return {};
    }
    out.resize(size);
    return out;
}

std::vector<unsigned char> Repeated(std::uint32_t value, std::uint32_t count) {
    std::vector<unsigned char> table;
    const std::vector<unsigned char> word = TiffBuilder::Le32(value);
    for (std::uint32_t i = 0; i < count; ++i) {
        table.insert(table.end(), word.begin(), word.end());
    }
    return table;
}

}  // namespace

std::vector<unsigned char> LayerBomb::Make(int pages, std::uint32_t side, std::uint32_t stripRows,
                                           unsigned char sample) {
    TiffBuilder builder;
    const std::vector<unsigned char> stream =
        Deflated(std::vector<unsigned char>(std::size_t{stripRows} * side * 4, sample));
    const std::uint32_t streamOffset = builder.AddData(stream);
    // Rounded up, so that a partial last strip counts: a side of 16384 with 16 rows a strip gives
    // 1024 strips, each decoding to 1 MiB.
    const std::uint32_t strips = (side + stripRows - 1) / stripRows;
    const std::uint32_t offsets = builder.AddData(Repeated(streamOffset, strips));
    const std::uint32_t counts =
        builder.AddData(Repeated(static_cast<std::uint32_t>(stream.size()), strips));
    for (int i = 0; i < pages; ++i) {
        const int page = builder.AddDirectory();
        builder.AddLong(page, 256, side);
        builder.AddLong(page, 257, side);
        builder.AddShorts(page, 258, {8, 8, 8, 8});
        builder.AddShort(page, 259, kDeflate);
        builder.AddShort(page, 262, 2);
        builder.AddRawEntry(page, 273, TiffBuilder::kLong, strips, offsets);
        builder.AddShort(page, 277, 4);
        builder.AddLong(page, 278, stripRows);
        builder.AddRawEntry(page, 279, TiffBuilder::kLong, strips, counts);
        builder.AddShort(page, 284, 1);
        builder.AddShort(page, 338, 2);
    }
    return builder.Build();
}

}  // namespace tv
