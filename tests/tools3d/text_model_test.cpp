// Flat and turned texts against a model written here from the layout rules: the face's raw
// points read with FreeType, the thirds-and-midpoints curves, eight-piece flattening, the
// offsets and scale, and an even-odd fill at 4 x 4 samples; "H" also against FreeType's own
// bitmap, and a turned extruded text against the union of its front polygons and wall quads.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/cp932_text.h"
#include "platform/host/glyph_outline.h"
#include "tools3d/text/text_scene.h"

namespace {

struct MP {
    double x, y;
};
using MPoly = std::vector<MP>;

struct ModelChar {
    // One closed polygon for each contour; a hole is a polygon of its own.
    std::vector<MPoly> flat;  // glyph pixels, y down from the ascent line
    int advance = 0, height = 0;
};

// Owns the FreeType handles, so it must not be copied: both copies would release them. When the
// font is not found or cannot be opened, face stays null, and users test it before loading.
struct ModelFace {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ModelFace() {
        std::string file;
        int index = 0;
        if (!JQ::findFaceFile("IPAGothic", false, file, index)) return;
        if (FT_Init_FreeType(&lib) != 0) return;
        // A failed open must leave null here, because both the destructor and the tests decide by
        // this pointer.
        if (FT_New_Face(lib, file.c_str(), index, &face) != 0) face = nullptr;
        if (face) FT_Set_Pixel_Sizes(face, 0, 266);
    }
    // The face belongs to the library, so it is released first.
    ~ModelFace() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    // Fills the face's single glyph slot, so each load overwrites the last outline. Hinting is off
    // to keep the raw points of the font; a character the font lacks loads its missing-glyph shape
    // instead of failing.
    bool load(char32_t u) {
        return FT_Load_Glyph(face, FT_Get_Char_Index(face, u),
                             FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
    }
    // FreeType gives 26.6 fixed point, 64 units a pixel. Adding 63 rounds up: 65 units become 2
    // pixels. The descender is negative, so descent() turns its sign.
    int ascent() const { return static_cast<int>((face->size->metrics.ascender + 63) / 64); }
    int descent() const { return static_cast<int>((-face->size->metrics.descender + 63) / 64); }
};

// The character's contours as cubic control points in 16.16 (integer thirds and midpoints),
// then flattened into eight pieces a curve.
ModelChar modelChar(ModelFace& f, char32_t u) {
    ModelChar mc;
    // A failed load gives no polygons and an advance of 0.
    if (!f.load(u)) return mc;
    // Adding half a pixel, 32 units, rounds to the nearest whole pixel.
    mc.advance = static_cast<int>((f.face->glyph->advance.x + 32) >> 6);
    mc.height = f.ascent() + f.descent();
    const FT_Outline& o = f.face->glyph->outline;
    const int64_t a = int64_t{f.ascent()} << 16;
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        const int last = o.contours[c], n = last - first + 1;
        struct IP {
            int64_t x, y;
            bool on;
        };
        std::vector<IP> pts;
        // The factor 1024 turns 26.6 into 16.16, and subtracting from the ascent makes y grow
        // downward.
        for (int i = first; i <= last; ++i)
            pts.push_back({o.points[i].x * 1024, a - o.points[i].y * 1024,
                           FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON});
        // Moved on before the contour can be skipped below; otherwise the next one would begin at
        // the wrong point.
        first = last + 1;
        int s = 0;
        while (s < n && !pts[s].on) ++s;
        if (s == n) continue;  // the faces checked here start every contour on the curve
        // The contour then begins on the curve, and the repeated first point lets the loop below
        // treat the closing edge like the others.
        std::rotate(pts.begin(), pts.begin() + s, pts.end());
        pts.push_back(pts[0]);
        std::vector<IP> ctl = {pts[0]};
        // Off-curve points collected since the last point on the curve.
        std::vector<IP> run;
        for (size_t i = 1; i < pts.size(); ++i) {
            if (!pts[i].on) {
                run.push_back(pts[i]);
                continue;
            }
            // No off-curve point between two curve points means a straight line, written as a
            // cubic with both corners doubled.
            if (run.empty()) {
                ctl.push_back(ctl.back());
                ctl.push_back(pts[i]);
                ctl.push_back(pts[i]);
                continue;
            }
            // With the end point added, v holds the start, the off-curve points and the end, and k
            // is the number of edges between them.
            run.push_back(pts[i]);
            std::vector<IP> v = {ctl.back()};
            v.insert(v.end(), run.begin(), run.end());
            const size_t k = run.size();
            // Entry e belongs to the edge from v[e - 1] to v[e]; entry 0 is not used.
            std::vector<IP> t1(k + 1), t2(k + 1);
            for (size_t e = 1; e <= k; ++e) {
                // Each third is measured from its own end of the edge, because the division cuts
                // toward zero. For an edge from 0 to -4 the thirds are -1 and -3, not -1 and -2.
                t1[e] = {v[e - 1].x + (v[e].x - v[e - 1].x) / 3,
                         v[e - 1].y + (v[e].y - v[e - 1].y) / 3, false};
                t2[e] = {v[e].x + (v[e - 1].x - v[e].x) / 3, v[e].y + (v[e - 1].y - v[e].y) / 3,
                         false};
            }
            ctl.push_back(t1[1]);
            ctl.push_back(t2[1]);
            // Each further edge first adds a joint halfway between the neighbouring thirds, then
            // its own two thirds. With the end point that makes 3k points: for k = 2, the first
            // pair, joint, pair, end.
            for (size_t e = 2; e <= k; ++e) {
                ctl.push_back({(t2[e - 1].x + t1[e].x) / 2, (t2[e - 1].y + t1[e].y) / 2, false});
                ctl.push_back(t1[e]);
                ctl.push_back(t2[e]);
            }
            ctl.push_back(v[k]);
            run.clear();
        }
        // The last point closes on the first: drop it, the walk treats contours as closed.
        ctl.pop_back();
        MPoly flat;
        // The index wraps, so the last cubic ends on the contour's first point. Dividing by 65536
        // gives pixels.
        auto P = [&](size_t i) {
            const IP& p = ctl[i % ctl.size()];
            return MP{p.x / 65536.0, p.y / 65536.0};
        };
        for (size_t sgm = 0; sgm < (ctl.size() + 1) / 3; ++sgm) {
            const MP p0 = P(3 * sgm), p1 = P(3 * sgm + 1), p2 = P(3 * sgm + 2), p3 = P(3 * sgm + 3);
            flat.push_back(p0);
            for (int j = 1; j <= 7; ++j) {
                const double t = j / 8.0, w = 1 - t;
                flat.push_back({w * w * w * p0.x + 3 * w * w * t * p1.x + 3 * w * t * t * p2.x +
                                    t * t * t * p3.x,
                                w * w * w * p0.y + 3 * w * w * t * p1.y + 3 * w * t * t * p2.y +
                                    t * t * t * p3.y});
            }
            // The next curve starts with this same point. The doubled point makes an edge of no
            // length, which changes nothing in the fill.
            flat.push_back(p3);
        }
        mc.flat.push_back(flat);
    }
    return mc;
}

// Counts the edges crossed on the way from (x, y) toward larger x, over all polygons together, so
// a hole inside an outline cancels it. An edge counts only if its ends lie on different sides of
// y: a corner exactly at y is not counted twice, and level edges never reach the division.
bool evenOdd(const std::vector<MPoly>& polys, double x, double y) {
    bool inside = false;
    for (const MPoly& p : polys)
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > y) != (p[j].y > y) &&
                x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                inside = !inside;
    return inside;
}

// The scene of the model: the text laid out, each character's screen polygons (front) and,
// for an extruded text, its wall quads.
struct ModelBox {
    // Starts inside out, so a box without points holds nothing and the first point sets all four
    // sides.
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    void add(const MP& p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// frontBoxes and wallBoxes run parallel to fronts and walls. A front keeps all contours of one
// character together, as the even-odd rule needs them; each wall is a single quad.
struct ModelScene {
    std::vector<std::vector<MPoly>> fronts;
    std::vector<ModelBox> frontBoxes;
    std::vector<MPoly> walls;
    std::vector<ModelBox> wallBoxes;
};

// The caller has checked that the font is there, and the text needs an advance above zero, since
// the scale divides by it.
ModelScene modelScene(const std::u32string& text, int m, double turnDeg, double tiltDeg,
                      int thickness) {
    ModelFace f;
    ModelScene scene;
    std::vector<ModelChar> chars;
    int total = 0, maxH = 0;
    for (char32_t u : text) {
        chars.push_back(modelChar(f, u));
        total += chars.back().advance;
        maxH = std::max(maxH, chars.back().height);
    }
    const int size = static_cast<int>(m * 2.5);
    // The whole advance is fitted to 0.4 of the picture, which is m pixels: m = 48 gives size 120
    // and a text 48 wide.
    const double scale = size * 0.4 / total, focal = 3000, c = size * 0.5;
    // Both casts cut off fractions. With maxH 266, thickness 1 gives 1.52, cut to 1, and any scale
    // below 1 then makes the depth 0, so the text is flat; thickness 50 gives 76 before scaling.
    const int depth =
        static_cast<int>(scale * static_cast<int>(maxH * 0.5714286 * thickness * 0.01));
    const double turn = turnDeg * 3.1415927 / 180, tilt = tiltDeg * 3.1415927 / 180;
    // Turns about the vertical axis, then tilts, both around the middle of the front plane at z =
    // focal, then projects. Without angles a front point keeps its x and y and only moves by c;
    // points farther back shrink toward the centre.
    auto screen = [&](double x, double y, double z) {
        const double dz = z - focal;
        const double x1 = x * std::cos(turn) - dz * std::sin(turn);
        const double z1 = dz * std::cos(turn) + x * std::sin(turn);
        const double y2 = z1 * std::sin(tilt) + y * std::cos(tilt);
        const double z2 = z1 * std::cos(tilt) - y * std::sin(tilt) + focal;
        return MP{x1 * focal / z2 + c, y2 * focal / z2 + c};
    };
    int x = 0;
    for (const ModelChar& mc : chars) {
        // The casts cut toward zero before scaling: for a total of 133 the first character starts
        // at -66, not -67 or -66.5. Rounding otherwise would shift the whole text by a part of a
        // pixel.
        const int x0 = static_cast<int>(x - total * 0.5), y0 = static_cast<int>(-(maxH * 0.5));
        std::vector<MPoly> front;
        for (const MPoly& p : mc.flat) {
            MPoly s;
            for (const MP& q : p)
                s.push_back(screen((q.x + x0) * scale, (q.y + y0) * scale, focal));
            front.push_back(s);
            if (depth == 0) continue;
            for (size_t i = 0; i < p.size(); ++i) {
                // The index wraps so that the closing edge gets its wall as well.
                const MP a = p[i], b = p[(i + 1) % p.size()];
                const double ax = (a.x + x0) * scale, ay = (a.y + y0) * scale;
                const double bx = (b.x + x0) * scale, by = (b.y + y0) * scale;
                // The corners go round the quad: front a, front b, back b, back a. Another order
                // would cross the sides and leave part of the wall unfilled.
                scene.walls.push_back({screen(ax, ay, focal), screen(bx, by, focal),
                                       screen(bx, by, focal + depth),
                                       screen(ax, ay, focal + depth)});
                ModelBox box;
                for (const MP& q : scene.walls.back()) box.add(q);
                scene.wallBoxes.push_back(box);
            }
        }
        ModelBox box;
        for (const MPoly& p : front)
            for (const MP& q : p) box.add(q);
        scene.fronts.push_back(front);
        scene.frontBoxes.push_back(box);
        // The pen moves in unscaled glyph pixels; the scale is applied to the points.
        x += mc.advance;
    }
    return scene;
}

// Characters and walls are tested one at a time, because in a joint even-odd test overlapping
// shapes would cancel. The back face needs no test: a line of sight that meets it but misses the
// front passes through a wall. The boxes only save time.
bool insideScene(const ModelScene& s, double x, double y) {
    for (size_t i = 0; i < s.fronts.size(); ++i)
        if (s.frontBoxes[i].holds(x, y) && evenOdd(s.fronts[i], x, y)) return true;
    for (size_t i = 0; i < s.walls.size(); ++i)
        if (s.wallBoxes[i].holds(x, y) && evenOdd({s.walls[i]}, x, y)) return true;
    return false;
}

// Coverage >= 128 of the model at 4 x 4 samples a pixel.
std::vector<uint8_t> modelMask(const ModelScene& s, int size) {
    std::vector<uint8_t> mask(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int n = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    n += insideScene(s, x + (i + 0.5) / 4, y + (j + 0.5) / 4);
            // At least 9 of the 16 samples are needed: 8 give 127, just below the threshold, and 9
            // give 143.
            mask[static_cast<size_t>(y * size + x)] = n * 255 / 16 >= 128;
        }
    return mask;
}

std::vector<uint8_t> renderedMask(const Tool3DString& r) {
    // The target is taken as square. Its rows are stored from the bottom up, so they are turned
    // over to match the model, where y grows downward.
    const int size = r.targetWidth;
    std::vector<uint8_t> mask(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            mask[static_cast<size_t>(y * size + x)] = r.coverageRow(size - 1 - y)[x] >= 128;
    return mask;
}

// Every pixel one mask sets has a set pixel of the other within one pixel, both ways.
int disagreements(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int size) {
    // Looks for the value at the pixel itself or one of its eight neighbours; places outside the
    // mask are passed over.
    auto near = [&](const std::vector<uint8_t>& m, int x, int y, uint8_t want) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < size && yy < size &&
                    m[static_cast<size_t>(yy * size + xx)] == want)
                    return true;
            }
        return false;
    };
    int bad = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint8_t va = a[static_cast<size_t>(y * size + x)];
            // Clear pixels are checked like set ones, so a filled-in gap counts as well as a
            // missing stroke. The check goes one way only, from a to b, which is why the tests
            // call it twice with the masks exchanged.
            if (va != b[static_cast<size_t>(y * size + x)] && !near(b, x, y, va)) ++bad;
        }
    return bad;
}

std::unique_ptr<Tool3DString> renderText(const std::string& utf8, int m, int turn, int tilt,
                                         int thickness) {
    Tool3DStringData s;
    s.text = JQ::cp932FromUtf8(utf8);
    s.horizontalAngle = turn;
    s.verticalAngle = tilt;
    s.thickness = thickness;
    makeStringColorPicture(s);
    auto r = std::make_unique<Tool3DString>();
    // The parameters come first, then a target of 2.5 m pixels a side, the same size as in
    // modelScene, so pixels can be compared one to one.
    r->setParams(buildParams(s, JQ::FColor16(0, 0, 0, 0xFFFF), m, m));
    r->prepareTarget(static_cast<int32_t>(m * 2.5));
    r->abortState = Tool3DString::kFinal;
    r->fine = 1;
    r->render();
    return r;
}

TEST(TextModel, FlatFrontFacesMatchTheModel) {
    // The temporary face is gone after this line; only whether it could be opened is used.
    if (!ModelFace().face) GTEST_SKIP() << "IPAGothic is not installed";
    const struct {
        const char* utf8;
        // The same text twice: encoded for the renderer, and as code points for the model.
        std::u32string text;
    } cases[] = {{"H", U"H"}, {"O", U"O"}, {"あ", U"あ"}, {"Lu", U"Lu"}};
    for (const auto& c : cases) {
        const auto rp = renderText(c.utf8, 48, 0, 0, 1);
        const Tool3DString& r = *rp;
        // Walls must be absent from the rendering, as the model has none at this thickness.
        ASSERT_EQ(r.depth, 0) << c.utf8;
        const auto model = modelMask(modelScene(c.text, 48, 0, 0, 1), r.targetWidth);
        const auto drawn = renderedMask(r);
        // Two empty masks would agree perfectly, so the model must show a real shape.
        EXPECT_GT(std::count(model.begin(), model.end(), 1), 50) << c.utf8;
        EXPECT_EQ(disagreements(drawn, model, r.targetWidth), 0) << c.utf8;
        EXPECT_EQ(disagreements(model, drawn, r.targetWidth), 0) << c.utf8;
    }
}

TEST(TextModel, StraightEdgedHMatchesFreeTypesBitmap) {
    ModelFace f;
    if (!f.face) GTEST_SKIP() << "IPAGothic is not installed";
    const int m = 48;
    const auto rp = renderText("H", m, 0, 0, 1);
    const Tool3DString& r = *rp;
    const int size = r.targetWidth;
    // Only a glyph of straight edges can be held against FreeType, because the
    // thirds-and-midpoints curve is not the true quadratic. For (0, 0), (3, 6), (9, 0) the joint
    // is near (3.5, 4), while the quadratic passes (3.75, 3) halfway.
    ASSERT_TRUE(f.load(U'H'));
    const double scale = r.scale;
    const int x0 = static_cast<int>(0 - r.totalAdvance * 0.5);
    const int y0 = static_cast<int>(-(r.maxHeight * 0.5));
    // Glyph (x, y up) to screen: x' = (x + x0) s + c, y' = (A - y + y0) s + c; the bitmap's
    // rows run down from y = size.
    FT_Outline& o = f.face->glyph->outline;
    const FT_Matrix scaleM{static_cast<FT_Fixed>(std::lround(scale * 65536)), 0, 0,
                           static_cast<FT_Fixed>(std::lround(scale * 65536))};
    // Scaled in place before it is moved, since the offsets below are already in target pixels.
    FT_Outline_Transform(&o, &scaleM);
    const double c = size * 0.5;
    const double dx = x0 * scale + c;
    // The outline's y points up, so this is size less the screen position of the baseline.
    const double dy = size - (f.ascent() + y0) * scale - c;
    // Offsets are in 26.6 units, 64 to a pixel.
    FT_Outline_Translate(&o, std::lround(dx * 64), std::lround(dy * 64));
    // Starts at zero, so pixels the outline does not touch count as clear.
    std::vector<uint8_t> grey(static_cast<size_t>(size * size));
    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(size);
    bitmap.width = static_cast<unsigned>(size);
    bitmap.pitch = size;
    bitmap.buffer = grey.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    ASSERT_EQ(FT_Outline_Get_Bitmap(f.lib, &o, &bitmap), 0);
    std::vector<uint8_t> mask(grey.size());
    for (size_t i = 0; i < grey.size(); ++i) mask[i] = grey[i] >= 128;
    const auto drawn = renderedMask(r);
    EXPECT_GT(std::count(mask.begin(), mask.end(), 1), 50);
    EXPECT_EQ(disagreements(drawn, mask, size), 0);
    EXPECT_EQ(disagreements(mask, drawn, size), 0);
}

TEST(TextModel, TurnedExtrudedTextCoversItsSolid) {
    if (!ModelFace().face) GTEST_SKIP() << "IPAGothic is not installed";
    const int m = 40;
    const auto rp = renderText("Lu", m, 20, 15, 50);
    const Tool3DString& r = *rp;
    ASSERT_GT(r.depth, 0);
    const ModelScene scene = modelScene(U"Lu", m, 20, 15, 50);
    const int size = r.targetWidth;
    int inside = 0, outside = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int in = 0, n = 0;
            if (!insideScene(scene, x + 0.5, y + 0.5) && r.coverageRow(size - 1 - y)[x] == 0) {
                ++outside;  // outside and empty: nothing more to check
                continue;
            }
            // The samples reach 1.5 pixels to each side of the pixel's centre. Where they disagree
            // an edge is near, and the pixel is not judged.
            for (double oy : {-1.5, -0.75, 0.0, 0.75, 1.5})
                for (double ox : {-1.5, -0.75, 0.0, 0.75, 1.5}) {
                    in += insideScene(scene, x + 0.5 + ox, y + 0.5 + oy);
                    ++n;
                }
            const int cover = r.coverageRow(size - 1 - y)[x];
            // Full coverage is demanded here, so a seam between the front and a wall, or between
            // two walls, must not show.
            if (in == n) {
                ++inside;
                EXPECT_EQ(cover, 255) << x << "," << y;
            } else if (in == 0) {
                // No sample inside means the centre is outside too, so the pixel came past the
                // shortcut above only by having coverage. The check reports it as a stray pixel.
                ++outside;
                EXPECT_EQ(cover, 0) << x << "," << y;
            }
        }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
}

}  // namespace
