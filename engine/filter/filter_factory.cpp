/*
 * Turns a stored class name and body into a filter by looking the name up in one table of reader
 * functions shared by the process. The built-in readers are registered at the first lookup. A body
 * is copied into an archive of its own before its reader runs, so the reader cannot move the
 * caller's position. The table is a plain vector, so adding readers must not overlap with lookups
 * on other threads.
 */
#include "engine/filter/filter_factory.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/point/point_filters.h"
#include "engine/storage/archive/buff_arc.h"

namespace JQ::Pinsel {

namespace {

struct FactoryRow {
    std::string name;
    FilterReader reader;
};

std::vector<FactoryRow>& factoryRows() {
    static std::vector<FactoryRow> rows;
    return rows;
}

bool factorySameName(const std::string& a, const char* b) {
    const size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads n bytes in steps, so a length the archive cannot back fails before a large allocation.
void factoryReadBytes(ARCBase& archive, std::vector<uint8_t>& out, int32_t n) {
    constexpr int32_t kStep = 1 << 16;
    out.clear();
    while (static_cast<int32_t>(out.size()) < n) {
        // A length of 100000 is read as 65536 and then 34464 bytes.
        const int32_t part = std::min(kStep, n - static_cast<int32_t>(out.size()));
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(part));
        archive.read(out.data() + at, part);
    }
}

}  // namespace

// Replacing a built-in reader has to come after registerBuiltinFilters, or the built-in
// registration overwrites the replacement.
void registerFilterReader(const char* name, FilterReader reader) {
    auto& rows = factoryRows();
    for (auto& row : rows)
        if (factorySameName(row.name, name)) {
            row.reader = reader;
            return;
        }
    rows.push_back({name, reader});
}

FilterReader findFilterReader(const char* name) {
    registerBuiltinFilters();
    if (!name || !*name) return nullptr;
    for (const auto& row : factoryRows())
        if (factorySameName(row.name, name)) return row.reader;
    return nullptr;
}

// The callback must not look up a reader: findFilterReader would enter call_once again on the same
// flag and could deadlock.
void registerBuiltinFilters() {
    static std::once_flag once;
    std::call_once(once, [] {
        // One call per filter family.
        registerPointFilters();
    });
}

std::unique_ptr<Filter> createFilterFromArchive(ARCBase& archive) {
    int32_t nameLength = 0;
    archive.readInt(nameLength);
    if (nameLength < 0 || nameLength > kFilterNameLimit) throwError(errMalformed);
    std::string name;
    if (nameLength > 0) {
        archive.require(nameLength);
        std::vector<char> raw(static_cast<size_t>(nameLength));
        archive.read(raw.data(), nameLength);
        // Cuts the name at its first zero; strnlen also copes with a name stored without one.
        name.assign(raw.data(), strnlen(raw.data(), raw.size()));
    }
    int32_t bodyLength = 0;
    archive.readInt(bodyLength);
    archive.require(bodyLength);
    const FilterReader reader = findFilterReader(name.c_str());
    if (!reader) {
        archive.skip(bodyLength);
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    factoryReadBytes(archive, bytes, bodyLength);
    BuffArc body(bodyLength, 256);
    // The reader sees the same level and mask as in the outer archive.
    body.formatLevel = archive.formatLevel;
    body.kindMask = archive.kindMask;
    if (bodyLength > 0) body.write(bytes.data(), bodyLength);
    return reader(body);
}

// Relies on write producing the layout createFilterFromArchive expects. A class without a
// registered reader comes back as null.
std::unique_ptr<Filter> rebuildFilter(Filter& filter, int32_t formatLevel) {
    BuffArc arc(256, 256);
    arc.formatLevel = formatLevel;
    filter.write(arc);
    return createFilterFromArchive(arc);
}

}  // namespace JQ::Pinsel
