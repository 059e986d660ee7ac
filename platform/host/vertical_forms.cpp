/*
 * Collects the vertical form of each glyph from a font's glyph substitution table. run picks the
 * lookups of a feature, readLookup goes through their subtables, readSingle decodes the glyph
 * pairs with forEachCovered, and add stores them in the result. Every field is read with a bounds
 * check; a field outside the table ends or skips the part that needs it, and the pairs already
 * found stay.
 */
#include "platform/host/vertical_forms.h"

#include <vector>

namespace JQ {

namespace {

constexpr uint32_t kVertTag = 0x76657274;  // 'vert'
constexpr uint32_t kVrt2Tag = 0x76727432;  // 'vrt2'
constexpr uint32_t kSingleSubstitution = 1;
constexpr uint32_t kExtensionSubstitution = 7;
// Glyph ids have 16 bits: a coverage naming more glyphs than that repeats itself.
constexpr uint32_t kMaxCoverage = 0x10000;

}  // namespace

// Big-endian fields of the table, each read only when it lies wholly inside.
class VerticalFormsReader {
  public:
    VerticalFormsReader(std::span<const uint8_t> table, VerticalForms& out)
        : table_(table), out_(out) {}

    void run() {
        uint32_t featureList = 0, lookupList = 0;
        if (!u16(6, featureList) || !u16(8, lookupList)) return;
        std::vector<uint32_t> lookups = featureLookups(featureList, kVertTag);
        // The second tag counts only when the first yields no lookup, so the two sets are not
        // mixed.
        if (lookups.empty()) lookups = featureLookups(featureList, kVrt2Tag);
        uint32_t lookupCount = 0;
        if (!u16(lookupList, lookupCount)) return;
        for (uint32_t index : lookups) {
            uint32_t offset = 0;
            // Offsets count from the start of the lookup list; an index beyond the list is skipped
            // and the rest are still read.
            if (index >= lookupCount || !u16(lookupList + 2 + 2 * size_t{index}, offset)) continue;
            readLookup(size_t{lookupList} + offset);
        }
    }

  private:
    bool u16(size_t at, uint32_t& v) const {
        // Subtracting after the size test avoids at + 2, which could wrap. In a table of 10 bytes,
        // 8 is the last position that passes.
        if (at > table_.size() || table_.size() - at < 2) return false;
        v = uint32_t{table_[at]} << 8 | table_[at + 1];
        return true;
    }
    bool u32(size_t at, uint32_t& v) const {
        uint32_t high = 0, low = 0;
        if (!u16(at, high) || !u16(at + 2, low)) return false;
        v = high << 16 | low;
        return true;
    }

    // The lookup indices of every feature record with the tag.
    std::vector<uint32_t> featureLookups(size_t featureList, uint32_t tag) const {
        std::vector<uint32_t> lookups;
        uint32_t count = 0;
        if (!u16(featureList, count)) return lookups;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t record = featureList + 2 + 6 * size_t{i};
            uint32_t recordTag = 0, offset = 0, indexCount = 0;
            // Records follow each other in steps of 6 bytes, so once one lies outside, the later
            // ones do too.
            if (!u32(record, recordTag) || !u16(record + 4, offset)) break;
            if (recordTag != tag) continue;
            const size_t feature = featureList + offset;
            if (!u16(feature + 2, indexCount)) continue;
            for (uint32_t j = 0; j < indexCount; ++j) {
                uint32_t index = 0;
                if (!u16(feature + 4 + 2 * size_t{j}, index)) break;
                // An index may come up again when records share a lookup; reading it twice changes
                // nothing, as add keeps the first form.
                lookups.push_back(index);
            }
        }
        return lookups;
    }

    void readLookup(size_t lookup) {
        uint32_t type = 0, subtableCount = 0;
        if (!u16(lookup, type) || !u16(lookup + 4, subtableCount)) return;
        for (uint32_t s = 0; s < subtableCount; ++s) {
            uint32_t offset = 0;
            if (!u16(lookup + 6 + 2 * size_t{s}, offset)) return;
            size_t subtable = lookup + offset;
            uint32_t subtableType = type;
            // An extension subtable only names the real type and a 32-bit offset, counted from its
            // own start, to the real subtable.
            if (type == kExtensionSubstitution) {
                uint32_t format = 0, extension = 0;
                if (!u16(subtable, format) || format != 1 || !u16(subtable + 2, subtableType) ||
                    !u32(subtable + 4, extension))
                    continue;
                subtable += extension;
            }
            if (subtableType == kSingleSubstitution) readSingle(subtable);
        }
    }

    void readSingle(size_t subtable) {
        // third is the delta in format 1 and the number of listed forms in format 2.
        uint32_t format = 0, coverage = 0, third = 0;
        if (!u16(subtable, format) || !u16(subtable + 2, coverage) || !u16(subtable + 4, third))
            return;
        const size_t covered = subtable + coverage;
        // The unsigned sum and mask do for negative deltas as well: glyph 100 with 0xFFFE gives
        // 98.
        if (format == 1) {
            // Every covered glyph moves by the same signed delta, modulo 65536.
            forEachCovered(covered,
                           [&](uint32_t glyph, uint32_t) { add(glyph, (glyph + third) & 0xFFFF); });
        } else if (format == 2) {
            // The coverage index picks the form from the list; indices past its end are left out.
            forEachCovered(covered, [&](uint32_t glyph, uint32_t i) {
                uint32_t form = 0;
                if (i < third && u16(subtable + 6 + 2 * size_t{i}, form)) add(glyph, form);
            });
        }
    }

    // Calls visit with each covered glyph and its coverage index. In format 1 the index is the
    // position in the list; in format 2 a range 10..12 with start index 5 gives (10, 5), (11, 6)
    // and (12, 7).
    template <class Visit>
    void forEachCovered(size_t coverage, const Visit& visit) const {
        uint32_t format = 0, count = 0;
        if (!u16(coverage, format) || !u16(coverage + 2, count)) return;
        if (format == 1) {
            for (uint32_t i = 0; i < count; ++i) {
                uint32_t glyph = 0;
                if (!u16(coverage + 4 + 2 * size_t{i}, glyph)) return;
                visit(glyph, i);
            }
        } else if (format == 2) {
            uint32_t visited = 0;
            for (uint32_t r = 0; r < count; ++r) {
                const size_t range = coverage + 4 + 6 * size_t{r};
                uint32_t first = 0, last = 0, startIndex = 0;
                if (!u16(range, first) || !u16(range + 2, last) || !u16(range + 4, startIndex))
                    return;
                for (uint32_t glyph = first; glyph <= last; ++glyph) {
                    // The limit counts over all ranges together; without it, 65535 overlapping
                    // full ranges would mean some four billion visits.
                    if (++visited > kMaxCoverage) return;
                    visit(glyph, startIndex + (glyph - first));
                }
            }
        }
    }

    // The first form read for a glyph stays; a glyph that is its own form adds nothing.
    void add(uint32_t glyph, uint32_t form) {
        if (glyph != form) out_.forms_.emplace(glyph, form);
    }

    // Both members are borrowed, so table and result must outlive the reader; read keeps it for
    // one statement.
    std::span<const uint8_t> table_;
    VerticalForms& out_;
};

// An empty or truncated header makes run return at once, and the forms stay empty.
VerticalForms VerticalForms::read(std::span<const uint8_t> gsub) {
    VerticalForms forms;
    VerticalFormsReader(gsub, forms).run();
    return forms;
}

// A glyph without a vertical form is returned unchanged, so callers need no separate test.
uint32_t VerticalForms::formOf(uint32_t glyph) const {
    const auto it = forms_.find(glyph);
    return it == forms_.end() ? glyph : it->second;
}

}  // namespace JQ
