// Test helpers of the EPS tests: EPS texts built line by line, and hexadecimal samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/imgcore/formats/handler_driver.h"

inline Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Upper-case hexadecimal of bytes, `perLine` bytes to a line ended by `eol` (0: one line).
inline std::string hexOf(const Bytes& b, size_t perLine = 0, const std::string& eol = "\n") {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        s += d[b[i] >> 4];
        s += d[b[i] & 15];
        if (perLine && (i + 1) % perLine == 0) s += eol;
    }
    return s;
}

// Decodes hexadecimal digits, skipping anything else.
inline Bytes unhex(const std::string& s) {
    Bytes out;
    int hi = -1;
    for (char c : s) {
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
        if (v < 0) continue;
        if (hi < 0) {
            hi = v;
        } else {
            out.push_back(static_cast<uint8_t>(hi << 4 | v));
            hi = -1;
        }
    }
    return out;
}

// An EPS head as Photoshop writes it: the comments, then the marker line and the samples.
struct EpsText {
    std::string bbox = "%%BoundingBox: 0 0 3 2";
    std::string hires;
    std::string imageData = "%ImageData: 3 2 8 3 0 1 2 \"beginimage\"";
    std::string extra;  // further comment lines, each ending in "\n"
    std::string marker = "beginimage";
    std::string samples;
    std::string eol = "\n";

    std::string text() const {
        std::string s = "%!PS-Adobe-3.0 EPSF-3.0" + eol + "%%Creator: test" + eol;
        if (!bbox.empty()) s += bbox + eol;
        if (!hires.empty()) s += hires + eol;
        s += extra;
        if (!imageData.empty()) s += imageData + eol;
        s += "%%EndComments" + eol + "gsave" + eol + "/beginimage { image } def" + eol;
        s += marker + eol + samples + eol + "grestore" + eol;
        return s;
    }
};
