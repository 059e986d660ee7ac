/*
 * Decodes one cell shape out of a file that can hold several. loadMozShape limits the file's size
 * and reads it whole, then parseMozShape goes from the offset table to the record and copies its
 * maps, with mozShapeCount giving the range for the index. A failure on the way yields the
 * fallback shape, and no error is reported to the caller.
 */
#include "filters/surface/mozaic_shape.h"

#include <fstream>
#include <iterator>

#include "engine/bitmap/runtime/little_endian.h"
#include "engine/color/matching/cmm_install.h"

namespace {

// The shape files hold a few dozen small maps; anything larger is not one of them.
constexpr uintmax_t kMozFileLimit = uintmax_t{64} << 20;

bool mozReadInt(std::span<const uint8_t> bytes, uint64_t at, int32_t& out) {
    // Subtracting after the first test keeps the comparison from wrapping, which at + 4 could do
    // for a huge at. out is left untouched on failure.
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    out = JQ::loadLEInt32(bytes.data() + at);
    return true;
}

}  // namespace

int32_t mozShapeCount(std::span<const uint8_t> file) {
    int32_t count = 0;
    if (!mozReadInt(file, 0, count) || count <= 0) return 0;
    if (uint64_t{4} + uint64_t{4} * static_cast<uint64_t>(count) > file.size()) return 0;
    return count;
}

MozShape parseMozShape(std::span<const uint8_t> file, int32_t index, MozFileKind kind) {
    const int32_t count = mozShapeCount(file);
    if (index < 0 || index >= count) return MozShape::fallback();
    // Offsets count from the table's end: with two shapes the table ends at byte 12, so offset 0
    // puts the size field at 12 and the record at 16.
    const uint64_t tableEnd = 4 + 4 * static_cast<uint64_t>(count);
    int32_t offset = 0, size = 0;
    if (!mozReadInt(file, 4 + 4 * static_cast<uint64_t>(index), offset) || offset < 0)
        return MozShape::fallback();
    const uint64_t at = tableEnd + static_cast<uint64_t>(offset);
    if (!mozReadInt(file, at, size) || size < 16) return MozShape::fallback();
    const uint64_t start = at + 4;
    if (start + static_cast<uint64_t>(size) > file.size()) return MozShape::fallback();
    const std::span<const uint8_t> record = file.subspan(start, static_cast<size_t>(size));

    MozShape s;
    // These four reads cannot fail, since a size below 16 was turned away above; hence their
    // ignored results.
    mozReadInt(record, 0, s.width);
    mozReadInt(record, 4, s.height);
    mozReadInt(record, 8, s.pitchA);
    mozReadInt(record, 12, s.pitchB);
    if (s.width < 1 || s.width > MozShape::kMaxSide || s.height < 1 ||
        s.height > MozShape::kMaxSide || s.pitchA < 1 || s.pitchB < 1)
        return MozShape::fallback();
    const auto cells = static_cast<uint64_t>(s.width) * static_cast<uint64_t>(s.height);
    // A 2 x 2 gradation needs 16 + 4 x 2 = 24 bytes. A longer record is accepted and its tail
    // ignored.
    const uint64_t needed = 16 + cells * (kind == MozFileKind::kGradation ? 2 : 1);
    if (record.size() < needed) return MozShape::fallback();
    s.regions.assign(record.begin() + 16, record.begin() + 16 + static_cast<int64_t>(cells));
    // Clearing numbers of 50 and more keeps each region usable as an index into kRegions
    // accumulators.
    for (uint8_t& r : s.regions)
        if (r >= MozShape::kRegions) r = 0;
    s.shades.assign(cells, 0);
    if (kind == MozFileKind::kGradation)
        for (uint64_t i = 0; i < cells; ++i)
            s.shades[i] = static_cast<int8_t>(record[static_cast<size_t>(16 + cells + i)]);
    return s;
}

MozShape loadMozShape(const std::filesystem::path& file, int32_t index, MozFileKind kind) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMozFileLimit) return MozShape::fallback();
    std::ifstream in(file, std::ios::binary);
    if (!in) return MozShape::fallback();
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return parseMozShape(bytes, index, kind);
}

std::filesystem::path mozShapeFile(MozFileKind kind) {
    return JQ::cmmEnvFolder() / (kind == MozFileKind::kGradation ? "Grad.moz" : "Polygon.moz");
}
