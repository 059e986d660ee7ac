#pragma once
// A tiny writer of expected layer records, independent of the code under test: the common
// record of a node in its fresh state, slots by level and the record head.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bitmap/support/record_bytes.h"

namespace archivetest {

using JQ::testutil::RecordBytes;

inline void slot(RecordBytes& b, int32_t level) {
    if (level == 1) {
        b.i32(99999998).i32(0);
    } else {
        b.i32(99999999);
    }
}

inline void name(RecordBytes& b, const std::string& text) {
    if (text.empty()) {
        b.i32(0);
        return;
    }
    b.i32(static_cast<int32_t>(text.size() + 1));
    for (char c : text) b.u8(static_cast<uint8_t>(c));
    b.u8(0);
}

// White grey: rgb all 0xFFFF, model 1, grey 0xFFFF, inks 0 with the fifth word 0xFFFF, then
// 24 bytes in place of the names.
inline void whiteGrey(RecordBytes& b) {
    b.u16(0xFFFF).u16(0xFFFF).u16(0xFFFF).u16(0xFFFF).i32(1).u16(0xFFFF);
    b.u16(0).u16(0).u16(0).u16(0).u16(0xFFFF);
    b.fill(24, 0);
}

struct FreshNode {
    uint8_t tag = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t flags = 1;  // a new node's channel list is still to be built
    std::string text;
    int32_t channelEntries = 0;  // white grey entries of the channel list
};

// Fields 1 to 27 of a node with the attributes of a new bitmap, no path and no companions.
inline void commonRecord(RecordBytes& b, int32_t level, const FreshNode& n) {
    b.i32(1).u16(0xFFFF).i32(1).i32(0).i32(0);
    b.u8(1).u8(1).u8(1).u8(n.tag);
    b.i32(n.width).i32(n.height);
    b.u8(0).u8(0).u8(0).u8(1);
    whiteGrey(b);
    b.i32(1).i32(0).i32(0).u8(n.flags).i32(0);
    name(b, n.text);
    b.i32(n.channelEntries);
    for (int32_t i = 0; i < n.channelEntries; ++i) whiteGrey(b);
    b.i32(0).i32(16).i32(0);
    if (level <= 0) {
        b.i32(99999999);
    } else {
        b.i32(99999998).i32(0);
    }
    b.i32(0).i32(0);
    slot(b, level);
}

// Empty plane and child lists and the closing slot.
inline void emptyLists(RecordBytes& b, int32_t level) {
    b.i32(0);
    slot(b, level);
    b.i32(0);
    slot(b, level);
    slot(b, level);
}

// The kind code (with the body length from level 1 on) before the body.
inline std::vector<uint8_t> record(int32_t kind, int32_t level, const RecordBytes& body) {
    RecordBytes head;
    if (level >= 1) {
        head.i32(kind + 8192).i32(static_cast<int32_t>(body.b.size()));
    } else {
        head.i32(kind);
    }
    head.b.insert(head.b.end(), body.b.begin(), body.b.end());
    return head.b;
}

}  // namespace archivetest
