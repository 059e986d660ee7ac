// A tiny TIFF writer for the tests: one directory, one uncompressed strip of the given bytes,
// the fields as listed, in either byte order, optionally behind a lead of other bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/imgcore/formats/handler_driver.h"

struct TinyTag {
    uint16_t tag;
    uint16_t type;                 // 3 SHORT, 4 LONG, 5 RATIONAL (values in pairs), 7 UNDEFINED
    std::vector<uint32_t> values;  // UNDEFINED: one byte each
};

struct TinyTiff {
    int width = 1, height = 1;
    int bitsPerSample = 8, samples = 1;
    int photometric = 1;
    std::vector<TinyTag> more = {};  // further fields (a field given here replaces a default)
    bool bigEndian = false;
    size_t lead = 0;       // bytes of 'x' before the header
    Bytes leadBytes = {};  // or these bytes
};

inline Bytes tinyTiff(const TinyTiff& t, const Bytes& pixels) {
    std::vector<TinyTag> tags = {
        {256, 4, {static_cast<uint32_t>(t.width)}},
        {257, 4, {static_cast<uint32_t>(t.height)}},
        {258, 3,
         std::vector<uint32_t>(static_cast<size_t>(t.samples),
                               static_cast<uint32_t>(t.bitsPerSample))},
        {259, 3, {1}},
        {262, 3, {static_cast<uint32_t>(t.photometric)}},
        {273, 4, {0}},  // filled below
        {277, 3, {static_cast<uint32_t>(t.samples)}},
        {278, 4, {static_cast<uint32_t>(t.height)}},
        {279, 4, {static_cast<uint32_t>(pixels.size())}},
    };
    for (const TinyTag& m : t.more) {
        auto same = [&m](const TinyTag& x) { return x.tag == m.tag; };
        tags.erase(std::remove_if(tags.begin(), tags.end(), same), tags.end());
        tags.push_back(m);
    }
    std::sort(tags.begin(), tags.end(),
              [](const TinyTag& a, const TinyTag& b) { return a.tag < b.tag; });

    Bytes f = t.leadBytes.empty() ? Bytes(t.lead, 'x') : t.leadBytes;
    const size_t base = f.size();
    auto put = [&](Bytes& b, uint32_t v, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = t.bigEndian ? 8 * (size - 1 - i) : 8 * i;
            b.push_back(static_cast<uint8_t>(v >> shift));
        }
    };
    auto sizeOf = [](uint16_t type) { return type == 3 ? 2 : type == 5 ? 4 : type == 7 ? 1 : 4; };
    f.push_back(t.bigEndian ? 'M' : 'I');
    f.push_back(t.bigEndian ? 'M' : 'I');
    put(f, 42, 2);
    const size_t ifdField = f.size();
    put(f, 0, 4);
    const auto dataAt = static_cast<uint32_t>(f.size() - base);
    f.insert(f.end(), pixels.begin(), pixels.end());
    for (TinyTag& g : tags)
        if (g.tag == 273) g.values = {dataAt};
    // Values longer than 4 bytes go before the directory.
    std::vector<uint32_t> where(tags.size(), 0);
    for (size_t i = 0; i < tags.size(); ++i) {
        const int s = sizeOf(tags[i].type);
        if (tags[i].values.size() * static_cast<size_t>(s) <= 4) continue;
        if (f.size() & 1) f.push_back(0);
        where[i] = static_cast<uint32_t>(f.size() - base);
        for (uint32_t v : tags[i].values) put(f, v, s);
    }
    if (f.size() & 1) f.push_back(0);
    const auto ifd = static_cast<uint32_t>(f.size() - base);
    Bytes off;
    put(off, ifd, 4);
    std::copy(off.begin(), off.end(), f.begin() + static_cast<long>(ifdField));
    put(f, static_cast<uint32_t>(tags.size()), 2);
    for (size_t i = 0; i < tags.size(); ++i) {
        const TinyTag& g = tags[i];
        const int s = sizeOf(g.type);
        put(f, g.tag, 2);
        put(f, g.type, 2);
        put(f, static_cast<uint32_t>(g.type == 5 ? g.values.size() / 2 : g.values.size()), 4);
        if (g.values.size() * static_cast<size_t>(s) > 4) {
            put(f, where[i], 4);
        } else {
            Bytes v;
            for (uint32_t x : g.values) put(v, x, s);
            v.resize(4, 0);
            f.insert(f.end(), v.begin(), v.end());
        }
    }
    put(f, 0, 4);
    return f;
}
