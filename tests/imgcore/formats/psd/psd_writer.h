// A tiny PSD writer for the tests: builds files field by field, so the expected pixels come
// from the fixture and never from the reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/imgcore/formats/handler_driver.h"

namespace psdtest {

inline void pushBE16(Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void pushBE32(Bytes& b, uint32_t v) {
    pushBE16(b, v >> 16);
    pushBE16(b, v & 0xFFFF);
}
inline void text(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
}
inline void append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}
// A section: its 32-bit length, then its bytes.
inline void section(Bytes& b, const Bytes& body) {
    pushBE32(b, static_cast<uint32_t>(body.size()));
    append(b, body);
}

// One image-resource block.
inline Bytes resource(int id, const Bytes& data, const std::string& name = "") {
    Bytes b;
    text(b, "8BIM");
    pushBE16(b, static_cast<unsigned>(id));
    b.push_back(static_cast<uint8_t>(name.size()));
    text(b, name);
    if (name.size() % 2 == 0) b.push_back(0);
    pushBE32(b, static_cast<uint32_t>(data.size()));
    append(b, data);
    if (data.size() % 2) b.push_back(0);
    return b;
}

// PackBits of one row, as literal runs of up to 128 bytes.
inline Bytes packLiteral(const Bytes& row) {
    Bytes out;
    for (size_t i = 0; i < row.size(); i += 128) {
        const size_t n = std::min<size_t>(128, row.size() - i);
        out.push_back(static_cast<uint8_t>(n - 1));
        out.insert(out.end(), row.begin() + static_cast<long>(i),
                   row.begin() + static_cast<long>(i + n));
    }
    return out;
}

struct Channel {
    int id = 0;
    Bytes rows{};  // the channel's rows as stored (raw, or PackBits with its counts)
    int compression = 0;
    long lengthDelta = 0;  // added to the recorded length (damage)
};

// Raw channel data: rows of `value` bytes.
inline Channel flat(int id, int width, int height, uint8_t value) {
    return Channel{id, Bytes(static_cast<size_t>(width) * height, value)};
}

struct Layer {
    int top = 0, left = 0, bottom = 0, right = 0;
    std::vector<Channel> channels{};
    std::string sig = "8BIM";
    std::string key = "norm";
    int opacity = 255;
    int flags = 0;
    Bytes mask{};  // the mask data after its length (empty: none)
    std::string name = "Layer";
    Bytes extraBlocks{};  // additional-information blocks
    long extraDelta = 0;
};

// An additional-information block.
inline Bytes infoBlock(const std::string& key, const Bytes& data) {
    Bytes b;
    text(b, "8BIM");
    text(b, key);
    pushBE32(b, static_cast<uint32_t>(data.size()));
    append(b, data);
    return b;
}

// Mask data: rectangle and default colour (20 bytes).
inline Bytes maskData(int top, int left, int bottom, int right, int defaultColour) {
    Bytes b;
    pushBE32(b, static_cast<uint32_t>(top));
    pushBE32(b, static_cast<uint32_t>(left));
    pushBE32(b, static_cast<uint32_t>(bottom));
    pushBE32(b, static_cast<uint32_t>(right));
    b.push_back(static_cast<uint8_t>(defaultColour));
    b.push_back(0);
    pushBE16(b, 0);
    return b;
}

struct File {
    std::string sig = "8BPS";
    int version = 1;
    int channels = 3, width = 1, height = 1, depth = 8, mode = 3;
    Bytes colorData{};
    Bytes resources{};
    std::vector<Layer> layers{};
    bool negativeCount = false;
    bool emptyLayerInfo = false;  // a layer section whose layer info is empty
    int compression = 0;
    Bytes image{};  // the merged image's channel data after its compression word
};

inline Bytes layerRecord(const Layer& l) {
    Bytes r;
    pushBE32(r, static_cast<uint32_t>(l.top));
    pushBE32(r, static_cast<uint32_t>(l.left));
    pushBE32(r, static_cast<uint32_t>(l.bottom));
    pushBE32(r, static_cast<uint32_t>(l.right));
    pushBE16(r, static_cast<unsigned>(l.channels.size()));
    for (const Channel& c : l.channels) {
        pushBE16(r, static_cast<unsigned>(c.id));
        pushBE32(r, static_cast<uint32_t>(static_cast<long>(c.rows.size()) + 2 + c.lengthDelta));
    }
    text(r, l.sig);
    text(r, l.key);
    r.push_back(static_cast<uint8_t>(l.opacity));
    r.push_back(0);
    r.push_back(static_cast<uint8_t>(l.flags));
    r.push_back(0);
    Bytes extra;
    section(extra, l.mask);
    pushBE32(extra, 0);  // blending ranges
    Bytes name{static_cast<uint8_t>(l.name.size())};
    text(name, l.name);
    while (name.size() % 4) name.push_back(0);
    append(extra, name);
    append(extra, l.extraBlocks);
    pushBE32(r, static_cast<uint32_t>(static_cast<long>(extra.size()) + l.extraDelta));
    append(r, extra);
    return r;
}

inline Bytes build(const File& f) {
    Bytes b;
    text(b, f.sig);
    pushBE16(b, static_cast<unsigned>(f.version));
    b.insert(b.end(), 6, 0);
    pushBE16(b, static_cast<unsigned>(f.channels));
    pushBE32(b, static_cast<uint32_t>(f.height));
    pushBE32(b, static_cast<uint32_t>(f.width));
    pushBE16(b, static_cast<unsigned>(f.depth));
    pushBE16(b, static_cast<unsigned>(f.mode));
    section(b, f.colorData);
    section(b, f.resources);
    Bytes layerMask;
    if (!f.layers.empty() || f.emptyLayerInfo) {
        Bytes info;
        if (!f.emptyLayerInfo) {
            const int n = static_cast<int>(f.layers.size());
            pushBE16(info, static_cast<unsigned>(f.negativeCount ? -n : n));
            for (const Layer& l : f.layers) append(info, layerRecord(l));
            for (const Layer& l : f.layers)
                for (const Channel& c : l.channels) {
                    pushBE16(info, static_cast<unsigned>(c.compression));
                    append(info, c.rows);
                }
        }
        section(layerMask, info);
        pushBE32(layerMask, 0);  // global layer mask information
    }
    section(b, layerMask);
    pushBE16(b, static_cast<unsigned>(f.compression));
    append(b, f.image);
    return b;
}

// Merged raw data: one plane per channel, each of `values[c]` bytes.
inline Bytes planes(int width, int height, const std::vector<uint8_t>& values) {
    Bytes b;
    for (uint8_t v : values) b.insert(b.end(), static_cast<size_t>(width) * height, v);
    return b;
}

}  // namespace psdtest
