// Reading the header, tag table and single tags of a profile.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/color/icc/big_endian.h"
#include "engine/color/icc/icc_profile.h"

namespace JQ {

using icc::signature;
using icc::u32At;

namespace {

// Indexed by IccTag, so the order must match the enumeration exactly: readIccHeader stores a match
// at the same index in slots. A new tag has to be added at the same place in both.
constexpr uint32_t kTagSignatures[static_cast<size_t>(IccTag::count)] = {
    signature("A2B0"), signature("A2B1"), signature("A2B2"), signature("B2A0"), signature("B2A1"),
    signature("B2A2"), signature("rTRC"), signature("gTRC"), signature("bTRC"), signature("rXYZ"),
    signature("gXYZ"), signature("bXYZ"), signature("wtpt"), signature("gamt"), signature("desc")};

constexpr uint64_t kHeaderBytes = 128;
constexpr uint64_t kTagEntryBytes = 12;

// Like the two functions below, gives -1 for an unknown signature, which readIccHeader turns into
// a refusal.
int32_t deviceClassCode(uint32_t sig) {
    if (sig == signature("mntr")) return iccMonitor;
    if (sig == signature("prtr")) return iccPrinter;
    if (sig == signature("scnr")) return iccScanner;
    return -1;
}

int32_t colorSpaceCode(uint32_t sig) {
    if (sig == signature("RGB ")) return iccSpaceRgb;
    if (sig == signature("CMYK")) return iccSpaceCmyk;
    return -1;
}

int32_t connectionSpaceCode(uint32_t sig) {
    if (sig == signature("XYZ ")) return iccPcsXyz;
    if (sig == signature("Lab ")) return iccPcsLab;
    return -1;
}

}  // namespace

// Fills the codes, intent and illuminant first, then the tag slots. Tag offsets and sizes are
// stored as found; the readers of single tags check their bounds through readAt. On a false result
// state may be partly filled.
bool readIccHeader(IccByteSource& source, IccParseState& state) {
    state = IccParseState{};
    if (!source.readAt(0, state.header)) return false;
    const uint8_t* h = state.header.data();
    state.deviceClass = deviceClassCode(u32At(h + 12));
    state.colorSpace = colorSpaceCode(u32At(h + 16));
    state.connectionSpace = connectionSpaceCode(u32At(h + 20));
    // Kept unchecked, so it can be any 32-bit value; choosePrinterIntent tests the range.
    state.headerIntent = static_cast<int32_t>(u32At(h + 64));
    state.illuminant = {icc::s15Fixed16At(h + 68), icc::s15Fixed16At(h + 72),
                        icc::s15Fixed16At(h + 76)};
    if (state.deviceClass < 0 || state.colorSpace < 0 || state.connectionSpace < 0) return false;

    uint8_t countBytes[4];
    if (!source.readAt(kHeaderBytes, countBytes)) return false;
    // Reading these four bytes proves that the source has at least 132, so the subtraction below
    // cannot wrap. A source of 160 bytes has room for (160 - 132) / 12 = 2 entries, and a count of
    // 3 is refused.
    const uint32_t count = u32At(countBytes);
    // A table longer than the file fails as its first short entry would, without reading on.
    if (count > (source.size() - kHeaderBytes - 4) / kTagEntryBytes) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t entry[kTagEntryBytes];
        if (!source.readAt(kHeaderBytes + 4 + i * kTagEntryBytes, entry)) return false;
        const uint32_t sig = u32At(entry);
        // Signatures outside the table match nothing and are skipped. The known ones are ASCII, so
        // the signed value stored is positive and cannot be mistaken for the -1 of an absent tag.
        for (size_t t = 0; t < std::size(kTagSignatures); ++t) {
            if (kTagSignatures[t] != sig) continue;
            // A repeated signature keeps its last entry.
            state.slots[t] = {static_cast<int32_t>(sig), u32At(entry + 4), u32At(entry + 8)};
        }
    }
    return true;
}

// The three numbers follow 8 bytes of type header. On failure out is left as it was.
bool readXyzTag(IccByteSource& source, const IccTagSlot& slot, ColorVec3& out) {
    uint8_t tag[20];
    if (!slot.present() || !source.readAt(slot.offset, tag)) return false;
    out = {icc::s15Fixed16At(tag + 8), icc::s15Fixed16At(tag + 12), icc::s15Fixed16At(tag + 16)};
    return true;
}

// The entry count is at byte 8 and the 16-bit entries start at byte 12. out is changed only after
// all the bytes have arrived.
bool readCurveTag(IccByteSource& source, const IccTagSlot& slot, IccCurve& out) {
    uint8_t head[12];
    if (!slot.present() || !source.readAt(slot.offset, head)) return false;
    const uint64_t n = u32At(head + 8);
    const uint64_t start = uint64_t{slot.offset} + 12;
    // start cannot lie past the end, since the head was just read. With 10 bytes left, at most 5
    // entries pass, and the check comes before the buffer is allocated.
    if (n == 0 || n > (source.size() - start) / 2) return false;
    std::vector<uint8_t> bytes(n * 2);
    if (!source.readAt(start, bytes)) return false;
    out.entries.resize(n);
    for (uint64_t i = 0; i < n; ++i) out.entries[i] = icc::u16At(&bytes[2 * i]);
    out.inverse = invertCurve(out.entries);
    // A single entry is an exponent in 1/256 steps, not a sample: 512 gives 2.0. invertCurve
    // returns just a 0 for such a curve, so gamma is what describes it.
    out.gamma = n == 1 ? out.entries[0] / 256.0 : 1.0;
    return true;
}

// Works in three bounded steps: the type, the fixed fields, then the tables in one block whose
// size follows from those fields. This lut is emptied first and replaced only at the end, so every
// false return leaves it empty.
bool IccLut::read(IccByteSource& source, const IccTagSlot& slot) {
    *this = IccLut{};
    uint8_t head[52];  // type header, then the lut8 (40) or lut16 (44) fields
    if (!slot.present() || !source.readAt(slot.offset, std::span(head, 8))) return false;
    const uint32_t type = u32At(head);
    const bool wide = type == signature("mft2");
    if (!wide && type != signature("mft1")) return false;
    // The tables start after the 8-byte type header and the 40 or 44 bytes of fields; the wide
    // form's 4 extra bytes hold its two table lengths.
    const uint64_t fieldsEnd = uint64_t{slot.offset} + (wide ? 52 : 48);
    if (!source.readAt(slot.offset + 8, std::span(head + 8, wide ? 44 : 40))) return false;

    const int32_t in = head[8];
    const int32_t out = head[9];
    const int32_t grid = head[10];
    const int32_t inEntries = wide ? icc::u16At(head + 48) : 256;
    const int32_t outEntries = wide ? icc::u16At(head + 50) : 256;
    // Within the format's limits, and at least two points wherever the reader divides by n - 1.
    if (in < 1 || in > kMaxChannels || out < 1 || out > kMaxChannels || grid < 2) return false;
    // The 256 set for a lut8 passes by itself, so this limits the lengths a lut16 states.
    if (inEntries < 2 || inEntries > 4096 || outEntries < 2 || outEntries > 4096) return false;
    // Computed in double because the power can outgrow any integer type here: 255 points on 15
    // inputs is about 1e36. Such a value then simply fails the comparisons below.
    const double points = std::floor(std::pow(static_cast<double>(grid), in));
    const double values = points * out;
    const uint64_t entryBytes = wide ? 2 : 1;
    // A lut16 with 4 inputs, 3 outputs, 17 grid points and 256-entry tables has 17^4 * 3 = 250563
    // grid values, so (1024 + 250563 + 768) * 2 = 504710 bytes.
    const double total = (double(in) * inEntries + values + double(out) * outEntries) * entryBytes;
    // values must fit the 32-bit clutValues, and total the bytes that remain. Taking the minimum
    // makes that remainder 0 instead of letting it wrap.
    if (values > INT32_MAX ||
        total > static_cast<double>(source.size() - std::min(source.size(), fieldsEnd)))
        return false;

    std::vector<uint8_t> bytes(static_cast<size_t>(total));
    if (!source.readAt(fieldsEnd, bytes)) return false;
    IccLut lut;
    lut.bits = wide ? 16 : 8;
    lut.inputs = in;
    lut.outputs = out;
    lut.gridPoints = grid;
    lut.gridStep = 1.0 / (grid - 1);
    // The unit differs by type: a three-input lut8 stores 768 here, while inputEntries() gives 256
    // for it.
    lut.inputTableLength = wide ? inEntries : 256 * in;
    lut.outputTableLength = wide ? outEntries : 256 * out;
    lut.clutValues = static_cast<int32_t>(values);
    for (int i = 0; i < 9; ++i) lut.matrix[i] = icc::s15Fixed16At(head + 12 + 4 * i);
    const uint8_t* p = bytes.data();
    // Copies the next count entries and moves p past them. Bytes of a lut8 are widened but not
    // scaled, so they stay 0 to 255 and bits must accompany any use of them.
    auto take = [&](std::vector<uint16_t>& block, size_t count) {
        block.resize(count);
        for (auto& e : block) {
            e = wide ? icc::u16At(p) : *p;
            p += entryBytes;
        }
    };
    // The three calls share p, so their order is the file's layout: input tables, grid, output
    // tables. Their counts add up to the total read above, so p ends exactly at the end of bytes.
    take(lut.inputTables, static_cast<size_t>(in) * inEntries);
    take(lut.clut, static_cast<size_t>(values));
    take(lut.outputTables, static_cast<size_t>(out) * outEntries);
    *this = std::move(lut);
    return true;
}

}  // namespace JQ
