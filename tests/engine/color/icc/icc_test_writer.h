#pragma once
// A tiny writer of version 2 ICC profiles for the tests: header, tag table and the tag types
// the reader knows (XYZ, curv, lut8, lut16, desc), built byte by byte and big-endian.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace icc_test {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
inline void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void putSig(Bytes& b, const std::string& s) {
    for (int i = 0; i < 4; ++i) b.push_back(i < int(s.size()) ? uint8_t(s[i]) : uint8_t(' '));
}
inline void putFixed(Bytes& b, double v) {
    put32(b, static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536.0))));
}
inline Bytes typed(const std::string& type) {
    Bytes b;
    putSig(b, type);
    put32(b, 0);
    return b;
}

inline Bytes xyzTag(double x, double y, double z) {
    Bytes b = typed("XYZ ");
    putFixed(b, x);
    putFixed(b, y);
    putFixed(b, z);
    return b;
}

inline Bytes curveTag(const std::vector<uint16_t>& entries) {
    Bytes b = typed("curv");
    put32(b, static_cast<uint32_t>(entries.size()));
    for (uint16_t e : entries) put16(b, e);
    return b;
}

// count (when given) overrides the stored length; nul = false leaves the terminator out.
inline Bytes descTag(const std::string& text, bool nul = true) {
    Bytes b = typed("desc");
    put32(b, static_cast<uint32_t>(text.size() + (nul ? 1 : 0)));
    for (char c : text) b.push_back(static_cast<uint8_t>(c));
    if (nul) b.push_back(0);
    // Unicode and ScriptCode parts, empty.
    put32(b, 0);
    put32(b, 0);
    put16(b, 0);
    b.push_back(0);
    b.insert(b.end(), 67, 0);
    return b;
}

// A lut8 or lut16 whose tables and grid come from functions of values in 0 .. 1.
struct LutSpec {
    int bits = 16;
    int inputs = 3;
    int outputs = 3;
    int grid = 5;
    int inputEntries = 256;  // lut16 only
    int outputEntries = 256;
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::function<double(int channel, double)> inputCurve = [](int, double v) { return v; };
    // Grid point (coordinates in 0 .. 1, first input first) to output values in 0 .. 1.
    std::function<void(const double* in, double* out)> clut = nullptr;
    std::function<double(int channel, double)> outputCurve = [](int, double v) { return v; };
};

inline Bytes lutTag(const LutSpec& s) {
    const bool wide = s.bits == 16;
    Bytes b = typed(wide ? "mft2" : "mft1");
    b.push_back(uint8_t(s.inputs));
    b.push_back(uint8_t(s.outputs));
    b.push_back(uint8_t(s.grid));
    b.push_back(0);
    for (double m : s.matrix) putFixed(b, m);
    const int inEntries = wide ? s.inputEntries : 256;
    const int outEntries = wide ? s.outputEntries : 256;
    if (wide) {
        put16(b, uint16_t(inEntries));
        put16(b, uint16_t(outEntries));
    }
    auto entry = [&](double v) {
        v = v < 0 ? 0 : v > 1 ? 1 : v;
        if (wide)
            put16(b, uint16_t(std::lround(v * 65535.0)));
        else
            b.push_back(uint8_t(std::lround(v * 255.0)));
    };
    for (int c = 0; c < s.inputs; ++c)
        for (int i = 0; i < inEntries; ++i) entry(s.inputCurve(c, double(i) / (inEntries - 1)));
    int points = 1;
    for (int i = 0; i < s.inputs; ++i) points *= s.grid;
    for (int p = 0; p < points; ++p) {
        double in[15];
        double out[15] = {};
        for (int k = s.inputs - 1, rest = p; k >= 0; --k, rest /= s.grid)
            in[k] = double(rest % s.grid) / (s.grid - 1);
        if (s.clut) s.clut(in, out);
        for (int o = 0; o < s.outputs; ++o) entry(out[o]);
    }
    for (int c = 0; c < s.outputs; ++c)
        for (int i = 0; i < outEntries; ++i) entry(s.outputCurve(c, double(i) / (outEntries - 1)));
    return b;
}

struct Tag {
    std::string signature;
    Bytes data;
};

struct Header {
    std::string deviceClass = "mntr";
    std::string colorSpace = "RGB ";
    std::string connectionSpace = "XYZ ";
    uint32_t intent = 0;
    double illuminant[3] = {0.9642, 1.0, 0.8249};
};

// Tags are laid out after the table, each on a 4-byte boundary, in the order given.
inline Bytes profile(const Header& h, const std::vector<Tag>& tags) {
    Bytes b;
    put32(b, 0);  // size, set at the end
    putSig(b, "lcms");
    put32(b, 0x02100000);
    putSig(b, h.deviceClass);
    putSig(b, h.colorSpace);
    putSig(b, h.connectionSpace);
    b.insert(b.end(), 12, 0);  // date
    putSig(b, "acsp");
    b.insert(b.end(), 24, 0);  // platform, flags, manufacturer, model, attributes (to 64)
    put32(b, h.intent);
    for (double v : h.illuminant) putFixed(b, v);
    b.resize(128, 0);
    put32(b, static_cast<uint32_t>(tags.size()));
    size_t offset = 128 + 4 + 12 * tags.size();
    Bytes body;
    for (const Tag& t : tags) {
        putSig(b, t.signature);
        put32(b, static_cast<uint32_t>(offset + body.size()));
        put32(b, static_cast<uint32_t>(t.data.size()));
        body.insert(body.end(), t.data.begin(), t.data.end());
        while (body.size() % 4) body.push_back(0);
    }
    b.insert(b.end(), body.begin(), body.end());
    const uint32_t size = static_cast<uint32_t>(b.size());
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(size >> (24 - 8 * i));
    return b;
}

}  // namespace icc_test
