#pragma once
// Small paths for the path tests: segments built point by point, chained when they share an
// anchor, and a tiny writer of path records that does not use the code under test.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/stroke/path_undo.h"
#include "engine/stroke/unit_bez.h"

namespace path_test {

using namespace JQ;
using namespace JQ::FStroke;

// Inserts the new points and a segment (p0..p3); after prev it shares prev's end anchor and is
// chained to it.
inline UnitBez* addSegment(Basis& path, TmpPoint p0, TmpPoint p1, TmpPoint p2, TmpPoint p3,
                           UnitBez* prev = nullptr) {
    Pt* start = prev ? prev->pts[3] : new Pt(p0);
    if (!prev) path.insert(start);
    Pt* c0 = new Pt(p1);
    Pt* c1 = new Pt(p2);
    Pt* end = new Pt(p3);
    for (Pt* p : {c0, c1, end}) path.insert(p);
    auto* s = new UnitBez(start, c0, c1, end);
    path.insert(s);
    if (prev) {
        prev->chainNext = s;
        s->chainPrev = prev;
    }
    return s;
}

// A straight segment: the control points lie on their anchors.
inline UnitBez* addLine(Basis& path, TmpPoint a, TmpPoint b, UnitBez* prev = nullptr) {
    return addSegment(path, a, a, b, b, prev);
}

// Each segment as its four points (x, y), sorted: the reader may list objects in another order.
using Segment = std::array<float, 8>;

inline std::vector<Segment> segmentPointsOf(const Basis& path) {
    std::vector<Segment> out;
    path.forEach([&out](Base* o) {
        if (o->kind() != kindUnitBez) return;
        Segment s{};
        for (int i = 0; i < 4; ++i) {
            Pt* p = static_cast<UnitBez*>(o)->pts[i];
            const TmpPoint at = p ? p->position() : TmpPoint{-1, -1};
            s[2 * i] = at.x;
            s[2 * i + 1] = at.y;
        }
        out.push_back(s);
    });
    std::sort(out.begin(), out.end());
    return out;
}

inline std::vector<Base*> listOf(const Basis& path) {
    std::vector<Base*> out;
    path.forEach([&out](Base* o) { out.push_back(o); });
    return out;
}

// Little-endian record bytes.
struct RecordWriter {
    std::vector<uint8_t> bytes;

    RecordWriter& i32(int32_t v) {
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * k)));
        return *this;
    }
    RecordWriter& f32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return i32(static_cast<int32_t>(u));
    }
    RecordWriter& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    RecordWriter& raw(const std::vector<uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // Object header: skip block 0, no name, chain serials, holders, users, empty optional block.
    RecordWriter& header(int32_t chainPrev = -1, int32_t chainNext = -1,
                         std::vector<int32_t> holders = {}, std::vector<int32_t> users = {}) {
        i32(0).i32(0).i32(chainPrev).i32(chainNext);
        i32(static_cast<int32_t>(holders.size()));
        for (int32_t h : holders) i32(h);
        i32(static_cast<int32_t>(users.size()));
        for (int32_t u : users) i32(u);
        return i32(99999998).i32(0);
    }
    RecordWriter& entry(int32_t kind, const RecordWriter& record) {
        i32(kind).i32(static_cast<int32_t>(record.bytes.size()));
        return raw(record.bytes);
    }
};

inline RecordWriter pointRecord(float x, float y, std::vector<int32_t> users = {}) {
    RecordWriter r;
    r.header(-1, -1, {}, std::move(users)).f32(x).f32(y).i32(0);
    return r;
}

inline RecordWriter segmentRecord(std::vector<int32_t> pts, int32_t chainPrev = -1,
                                  int32_t chainNext = -1, int32_t linked = -1, int32_t attr0 = -1) {
    RecordWriter r;
    r.header(chainPrev, chainNext).i32(linked).i32(attr0).i32(16).i32(3).i32(-1).i32(-1).i32(0);
    for (int32_t p : pts) r.i32(p);
    return r.u8(1).u8(1).i32(0);
}

// A whole path record: the path's header, contents with the entries and the active serials.
inline std::vector<uint8_t> pathRecord(const std::vector<std::pair<int32_t, RecordWriter>>& entries,
                                       std::vector<int32_t> active = {}) {
    RecordWriter r;
    r.header().i32(0).i32(0).i32(99999999).i32(static_cast<int32_t>(entries.size()));
    for (const auto& [kind, record] : entries) r.entry(kind, record);
    r.i32(static_cast<int32_t>(active.size()));
    for (int32_t a : active) r.i32(a);
    r.i32(0).i32(99999999);
    return r.bytes;
}

}  // namespace path_test
