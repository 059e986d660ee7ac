// The crack engine and its variable record: block sizes, the cracks drawn at a fixed run counter
// and the pixels they give, both recomputed here from the generator and the formulas.

#include <gtest/gtest.h>

#include <cmath>

#include "filters/third/commands/filter_crack_command.h"
#include "tests/filters/third/twopass_run_support.h"

using namespace twopasstest;

namespace {

// Writes each value as four bytes, lowest first. The cast to uint32_t makes the shift work on the
// plain bit pattern, so -5 becomes FB FF FF FF.
std::vector<uint8_t> crackBlock(std::vector<int32_t> ints) {
    std::vector<uint8_t> bytes;
    for (int32_t v : ints)
        for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    return bytes;
}

// One expected crack: its end point in area pixels, the offset its region reads the picture from,
// and the factor applied to the colours read there.
struct CrackRef {
    int32_t endX, endY, shiftX, shiftY;
    float brightness;
};

// The generator, the start points and the crack list from their definitions.
struct CrackPlanRef {
    uint32_t state;
    std::vector<std::pair<int32_t, int32_t>> starts;
    std::vector<CrackRef> cracks;

    // Steps the state modulo 2^32 and returns bits 16 to 30, a value in 0..32767. Each call moves
    // the sequence on, so a call added, dropped or reordered changes all the later cracks.
    int32_t next() {
        state = state * 214013u + 2531011u;
        return int32_t((state >> 16) & 0x7FFF);
    }
    // Replays the draws of one run in a fixed order: angle, length, vertical shift, horizontal
    // shift, brightness. The degree is used as given, so callers must pass one already within
    // 1..100.
    CrackPlanRef(uint32_t counter, const CrackRecord& r, int32_t w, int32_t h) : state(counter) {
        for (int i = 0; i < 13; ++i) next();
        for (const auto& p : r.points) {
            // Percent to pixels by integer division: in the 52 x 32 area used below, {40, 35}
            // becomes 2080 / 100 = 20 and 1120 / 100 = 11.
            const std::pair<int32_t, int32_t> q{p.x * w / 100, p.y * h / 100};
            // Compared after the rounding, so different percentages that fall on one pixel also
            // count once. The order of first appearance stays, because the cracks take the starts
            // in turn.
            if (std::find(starts.begin(), starts.end(), q) == starts.end()) starts.push_back(q);
        }
        // Returning here also keeps the modulo by starts.size() below from dividing by zero.
        if (starts.empty()) return;
        float base = float(std::min(w, h)) * 0.5f;
        if (starts.size() > 1) {
            // Longer than the diagonal of the area, so the first pair of points within it replaces
            // this value.
            float best = 10.0f * float(std::max(w, h));
            for (size_t i = 0; i < starts.size(); ++i)
                for (size_t j = i + 1; j < starts.size(); ++j) {
                    const float dx = float(starts[i].first - starts[j].first);
                    const float dy = float(starts[i].second - starts[j].second);
                    best = std::min(best, std::sqrt(dx * dx + dy * dy));
                }
            // The closest pair sets the length: starts (20, 11) and (36, 24) are sqrt(256 + 169) =
            // 20.6 apart, which gives 6.18 and l = 6.
            base = 0.3f * best;
        }
        const int32_t l = int32_t(base);
        for (int32_t k = 0; k < r.degree + 3; ++k) {
            const int32_t angle = next() % 360;
            // Varies the length by about a tenth: l = 100 gives 90..109. With l below 5 no number
            // is drawn at all, which matters for the sequence as much as avoiding the modulo by
            // zero.
            const int32_t length = l / 5 == 0 ? l : l + next() % (l / 5) - l / 10;
            const auto& s = starts[size_t(k) % starts.size()];
            CrackRef c{};
            // Angle 0 points along +y. The offset is cut toward zero before the start is added, so
            // the end point is a whole pixel.
            c.endX = s.first + int32_t(length * std::sin(angle * 0.01745329277777778));
            c.endY = s.second + int32_t(length * std::cos(angle * 0.01745329277777778));
            // The vertical shift is drawn first; swapping these two lines would exchange the
            // values. Both lie in -10..9.
            c.shiftY = next() % 20 - 10;
            c.shiftX = next() % 20 - 10;
            // A zero shift would show the region unmoved, so both parts are drawn again from
            // 4..23. Only this case uses two extra numbers.
            if (c.shiftX == 0 && c.shiftY == 0) {
                c.shiftY = next() % 20 + 4;
                c.shiftX = next() % 20 + 4;
            }
            // Gives 0.85 to 1.14, worked out in double precision and narrowed once at the end.
            c.brightness = float((next() % 30) * 0.01 - 0.15 + 1.0);
            bool taken = false;
            for (const auto& o : cracks)
                taken = taken || (o.shiftX == c.shiftX && o.shiftY == c.shiftY);
            // A crack with the shift of an earlier one is dropped only after its numbers are used
            // up, so the list can be shorter than degree + 3 while the sequence stays in step.
            if (!taken) cracks.push_back(c);
        }
    }
};

}  // namespace

TEST(FilterCrack, BlockSizesAndRoundTrip) {
    struct Case {
        size_t size;
        bool loads;
    };
    // The sizes that load are 8 + 8n bytes with n from 1 to kPointLimit: 8 has no point, 20 ends
    // inside one and the last is one point too long.
    for (Case c : {Case{0, false}, Case{8, false}, Case{12, false}, Case{15, false}, Case{16, true},
                   Case{20, false}, Case{48, true}, Case{8 + 8 * CrackRecord::kPointLimit, true},
                   Case{16 + 8 * CrackRecord::kPointLimit, false}}) {
        CrackRecord r;
        std::vector<uint8_t> blob(c.size, 1);
        EXPECT_EQ(r.load(blob), c.loads) << c.size;
        // A refused block must leave the new record with its single point.
        if (!c.loads) {
            EXPECT_EQ(r.points.size(), 1u);
        }
    }
    // Two leading values and three points, 32 bytes. The point (-5, 200) lies outside 0..100 and
    // must still come back unchanged.
    const auto blob = crackBlock({77, 1, 10, 20, 30, 40, -5, 200});
    CFilterCrack command;
    ASSERT_TRUE(command.loadParams(blob.data(), int32_t(blob.size())));
    EXPECT_EQ(command.paramSize(), 32);
    std::vector<uint8_t> back(32);
    EXPECT_FALSE(command.saveParams(back.data(), 31));
    ASSERT_TRUE(command.saveParams(back.data(), 32));
    EXPECT_EQ(back, blob);
    EXPECT_EQ(command.macroId(), 569);
    // The static record outlives the command, so the default is put back for tests that run later
    // in the same process.
    CFilterCrack::staticRecord() = CrackRecord{};
}

TEST(FilterCrack, RunAtAFixedCounterEqualsTheReference) {
    struct Case {
        CrackRecord record;
        uint32_t counter;
    };
    const Case cases[] = {
        {{50, 0, {{40, 35}, {70, 75}}}, 7},
        {{100, 0, {{50, 50}}}, 123},
        {{1, 0, {{10, 10}, {10, 10}, {90, 20}}}, 0},  // coinciding points count once
        {{30, 1, {{20, 80}, {60, 30}, {85, 85}}}, 55},
    };
    // The area is inset by more than the largest shift so every source lies on the layer.
    const Scene s = randomScene(100, 80, {24, 24, 75, 55}, 17);
    for (const Case& c : cases) {
        FilterCrack::setRunCounter(c.counter);
        auto engine = CFilterCrack::apply(c.record);
        const auto got = runScene(s, *engine);
        // The run itself moves the counter on by one, which is why it is set anew for each case.
        EXPECT_EQ(FilterCrack::runCounter(), c.counter + 1);
        const int32_t w = s.areaWidth(), h = s.areaHeight();
        const CrackPlanRef plan(c.counter, c.record, w, h);
        ASSERT_EQ(engine->cracks().size(), plan.cracks.size());
        int64_t mismatches = 0;
        for (int32_t y = 0; y < s.height; ++y)
            for (int32_t x = 0; x < s.width; ++x) {
                const Rgba& in = s.pixel(x, y);
                const Rgba& out = got[s.at(x, y)];
                if (!s.selected(x, y)) {
                    if (in.a != 0) {
                        ASSERT_EQ(out, in) << x << "," << y;
                    }
                    continue;
                }
                const int32_t ax = x - s.left, ay = y - s.top;
                // Beyond every distance that counts, so with a single crack d2 stays far from d1.
                const float far = 4.0f * float(std::max(w, h));
                float d1 = far, d2 = far;
                size_t nearest = 0;
                for (size_t k = 0; k < plan.cracks.size(); ++k) {
                    const float dx = float(ax) - float(plan.cracks[k].endX);
                    const float dy = float(ay) - float(plan.cracks[k].endY);
                    const float d = std::sqrt(dx * dx + dy * dy);
                    // On equal distances the earlier crack stays nearest and the later one goes to
                    // d2, so the gap is 0.
                    if (d < d1) {
                        d2 = d1;
                        d1 = d;
                        nearest = k;
                    } else if (d < d2) {
                        d2 = d;
                    }
                }
                const CrackRef& ck = plan.cracks[nearest];
                float factor = ck.brightness, opacity = 1.0f;
                // The line between two regions follows the gap between the two nearest end points:
                // under 1/3 pixel gives 0, a gap of 0.4 gives 0.6, and from 2/3 on there is no
                // line. The value replaces the brightness, or the opacity in transparent mode.
                const float t = std::fabs(d1 - d2) * 1.5f;
                if (plan.cracks.size() > 1 && t < 1.0f)
                    (c.record.transparent ? opacity : factor) = t >= 0.5f ? t : 0.0f;
                const int32_t sx = ax + ck.shiftX, sy = ay + ck.shiftY;
                Rgba want = in;
                // Only the transparent mode clears pixels whose source leaves the area. The other
                // mode reads past the area's edge, and the scene's margin covers that.
                if (c.record.transparent && (sx < 0 || sx >= w || sy < 0 || sy >= h)) {
                    want.a = 0;
                } else {
                    const Rgba& src = s.pixel(s.left + sx, s.top + sy);
                    auto scale = [factor](uint16_t v) {
                        return uint16_t(std::clamp(float(v) * factor, 0.0f, 65535.0f));
                    };
                    want = {scale(src.r), scale(src.g), scale(src.b), in.a};
                    if (c.record.transparent)
                        want.a = uint16_t(std::clamp(float(in.a) * opacity, 0.0f, 65535.0f));
                }
                // When both are clear the colour does not show and is not compared.
                if (want.a == 0 && out.a == 0) continue;
                if (!(out == want)) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << "counter " << c.counter;
    }
}

TEST(FilterCrack, EdgeCasesOfTheRecord) {
    const Scene s = randomScene(8, 8, {0, 0, 7, 7}, 2, 0, false);
    // No start point: the picture stays as it is.
    CrackRecord none{50, 0, {}};
    EXPECT_EQ(runScene(s, *CFilterCrack::apply(none)), s.pixels);
    // An 8 x 8 area with one point: base length 4, L / 5 = 0 keeps the length (no division).
    FilterCrack::setRunCounter(3);
    // No crack draws a length here, so this run also checks that the engine skips that number.
    auto engine = CFilterCrack::apply(CrackRecord{100, 0, {{50, 50}}});
    runScene(s, *engine);
    const CrackPlanRef plan(3, CrackRecord{100, 0, {{50, 50}}}, 8, 8);
    ASSERT_EQ(engine->cracks().size(), plan.cracks.size());
    for (size_t k = 0; k < plan.cracks.size(); ++k) {
        EXPECT_EQ(engine->cracks()[k].endX, plan.cracks[k].endX);
        EXPECT_EQ(engine->cracks()[k].endY, plan.cracks[k].endY);
    }
    // Degree is held to 1..100: at most 4 and 103 cracks.
    EXPECT_EQ(CFilterCrack::apply(CrackRecord{-9, 0, {{50, 50}}})->crackCount(), 4);
    EXPECT_EQ(CFilterCrack::apply(CrackRecord{INT32_MAX, 0, {{50, 50}}})->crackCount(), 103);
}

TEST(FilterCrack, ConsecutiveRunsDrawDifferentCracks) {
    const Scene s = randomScene(60, 40, {0, 0, 59, 39}, 6, 0, false);
    FilterCrack::setRunCounter(40);
    const CrackRecord r{50, 0, {{40, 35}, {70, 75}}};
    const auto first = runScene(s, *CFilterCrack::apply(r));
    const auto second = runScene(s, *CFilterCrack::apply(r));
    // The second run starts from counter 41, so its cracks differ; setting 40 again must bring
    // back the first picture exactly.
    EXPECT_NE(first, second);
    FilterCrack::setRunCounter(40);
    EXPECT_EQ(runScene(s, *CFilterCrack::apply(r)), first);
}
