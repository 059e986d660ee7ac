// The kaleidoscope 2 engine against a reference written from its formulas, with the edge rules:
// tiles narrower than a pixel, sources reflected back from beyond the edges, other types.

#include <gtest/gtest.h>

#include <cmath>

#include "filters/third/commands/filter_kaleidoscope2_command.h"
#include "tests/filters/third/twopass_reference.h"

using namespace twopasstest;

namespace {

using KaleidoRecord = CFilterKaleidoscope2::Record;

double reflectRef(double v, int32_t size) {
    if (size <= 1) return 0;
    while (v < 0 || v > size - 1) v = v < 0 ? -v : 2.0 * (size - 1) - v;
    return v;
}

int32_t reflectIndexRef(int32_t v, int32_t size) {
    return int32_t(reflectRef(v, size));
}

int64_t gridRef(int64_t g, int64_t t) {
    int64_t n = g / t;
    if (g < 0) {
        g = (t - 1) - std::llabs(g) % t;
        ++n;
    }
    return n % 2 ? (t - 1) - g % t : g % t;
}

Rgba kaleidoReference(const AreaRef& area, const KaleidoRecord& r, int32_t x, int32_t y) {
    const int32_t w = area.w, h = area.h;
    const int32_t sl = w * r.fields[3] / 100, st = h * r.fields[4] / 100;
    const int32_t tw = std::max(1, w * r.fields[5] / 100), th = std::max(1, h * r.fields[5] / 100);
    double sx, sy;
    if (r.fields[1] == 0) {
        // Single precision throughout, as the filter is defined: the source point's fraction
        // is what the bilinear weights see.
        const float dx = float(x - w / 2), dy = float(y - h / 2),
                    sa = 360.0f / float(2 * r.fields[2]);
        const float t = std::atan2(dy, dx);
        float a = t * (180.0f / 3.1415927f) + 90.0f;
        if (a < 0) a += 360.0f;
        a = std::fmod(a, 360.0f);
        const float ftw = float(tw), fth = float(th);
        const float l = std::fmod(a, sa) * ftw / sa;
        const float mx = int64_t(a / sa) % 2 ? (ftw - 1) - std::fmod(l, ftw) : std::fmod(l, ftw);
        const float d = std::sqrt(dx * dx + dy * dy);
        const float my = int64_t(d / fth) % 2 ? (fth - 1) - std::fmod(d, fth) : std::fmod(d, fth);
        sx = double(float(sl) + mx);
        sy = double(float(st) + my);
    } else {
        sx = double(sl + gridRef(x + tw / 2 - w / 2, tw));
        sy = double(st + gridRef(y + th / 3 - h / 2, th));
    }
    sx = reflectRef(sx, w);
    sy = reflectRef(sy, h);
    const int32_t x0 = int32_t(std::floor(sx)), y0 = int32_t(std::floor(sy));
    auto get = [&](int32_t xx, int32_t yy) {
        return area.at(reflectIndexRef(xx, w), reflectIndexRef(yy, h));
    };
    return area.blend({get(x0, y0), get(x0 + 1, y0), get(x0, y0 + 1), get(x0 + 1, y0 + 1)}, sx - x0,
                      sy - y0);
}

}  // namespace

TEST(FilterKaleidoscope2, RandomLayersEqualTheReference) {
    struct Case {
        KaleidoRecord record;
        int32_t w, h;
        std::array<int32_t, 4> box;
    };
    const Case cases[] = {
        {{{3890, 0, 16, 50, 50, 25}}, 80, 60, {3, 2, 77, 55}},
        {{{3890, 0, 1, 10, 20, 40}}, 64, 48, {0, 0, 63, 47}},
        {{{3890, 1, 5, 10, 20, 30}}, 70, 50, {6, 0, 69, 44}},
        // A source square reaching past the right and bottom edges: reflected back.
        {{{3890, 0, 7, 90, 85, 25}}, 60, 40, {0, 0, 59, 39}},
        {{{3890, 1, 7, 90, 85, 25}}, 60, 40, {0, 0, 59, 39}},
        // 10 pixels wide at 5 %: tiles of 0 pixels take one.
        {{{3890, 0, 3, 0, 0, 5}}, 10, 30, {0, 0, 9, 29}},
        {{{3890, 1, 3, 0, 0, 5}}, 10, 30, {0, 0, 9, 29}},
    };
    for (const Case& c : cases) {
        const Scene s = randomScene(c.w, c.h, c.box, uint32_t(c.w + 3 * c.record.fields[2]));
        auto engine = CFilterKaleidoscope2::apply(c.record);
        ASSERT_NE(engine, nullptr);
        const auto got = runScene(s, *engine);
        const AreaRef area(s);
        expectNearReference(
            s, got, [&](int32_t x, int32_t y) { return kaleidoReference(area, c.record, x, y); }, 1,
            0.99,
            "type " + std::to_string(c.record.fields[1]) + " left " +
                std::to_string(c.record.fields[3]));
    }
}

TEST(FilterKaleidoscope2, ReflectionReachesInsideFromAnyDistance) {
    struct Case {
        float v;
        int32_t size;
        float want;
    };
    const Case cases[] = {{-3, 10, 3},  {9, 10, 9},   {11, 10, 7},  {20, 10, 2},
                          {-25, 10, 7}, {1e8f, 1, 0}, {0.5f, 1, 0}, {18.5f, 10, 0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(kaleidoscopeReflect(c.v, c.size), c.want) << c.v;
    EXPECT_EQ(kaleidoscopeReflectIndex(10, 10), 8);  // beyond the last column: column W - 2
    EXPECT_EQ(kaleidoscopeReflectIndex(-1, 10), 1);
    EXPECT_EQ(kaleidoscopeReflectIndex(1, 1), 0);
    // 2^40 = 4 (mod 12): one period of a 7-pixel axis is 12.
    EXPECT_EQ(kaleidoscopeReflectIndex(int64_t{1} << 40, 7), 4);
}

TEST(FilterKaleidoscope2, OnePixelWideAreaAndOutsideFields) {
    // A one-pixel column with a source far beyond it (a record not from the dialog).
    const Scene s = randomScene(1, 20, {0, 0, 0, 19}, 4);
    auto engine = CFilterKaleidoscope2::apply(KaleidoRecord{{3890, 1, 1, 100, 100, 100}});
    const auto got = runScene(s, *engine);
    const AreaRef area(s);
    const KaleidoRecord held{{3890, 1, 1, 100, 100, 100}};
    expectNearReference(
        s, got, [&](int32_t x, int32_t y) { return kaleidoReference(area, held, x, y); }, 1, 1.0,
        "one column");
    // Fields beyond the dialog's ranges act as the nearest bound.
    const Scene t = randomScene(30, 20, {0, 0, 29, 19}, 5, 0, false);
    auto wide = CFilterKaleidoscope2::apply(KaleidoRecord{{3890, 0, 500, -4, 400, 0}});
    auto bound = CFilterKaleidoscope2::apply(KaleidoRecord{{3890, 0, 90, 0, 100, 1}});
    EXPECT_EQ(runScene(t, *wide), runScene(t, *bound));
    for (int32_t type : {-1, 2, INT32_MAX})
        EXPECT_EQ(CFilterKaleidoscope2::apply(KaleidoRecord{{3890, type, 16, 50, 50, 25}}),
                  nullptr);
}
