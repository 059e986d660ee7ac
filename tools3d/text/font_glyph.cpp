#include "tools3d/text/font_glyph.h"

#include "platform/host/native_glyph_face.h"

std::unique_ptr<JQ::NativeGlyphFace> openGlyphFont(const char* face, bool italic) {
    return JQ::NativeGlyphFace::open(face, italic);
}

void measureChar(JQ::NativeGlyphFace& font, uint32_t code, GlyphMetrics& metrics) {
    int32_t w = 0, h = 0;
    font.textExtent(code & 0xFFFF, w, h);
    metrics = {0, 0, static_cast<int32_t>(static_cast<uint32_t>(w) << 16),
               static_cast<int32_t>(static_cast<uint32_t>(h) << 16)};
}

namespace {

// x unchanged, y flipped about the ascent line (wrapping as 32-bit integers do).
CPOINT flipped(const JQ::NativeFixedPoint& p, int32_t ascent) {
    return {p.x, static_cast<int32_t>(static_cast<uint32_t>(ascent) - static_cast<uint32_t>(p.y))};
}

}  // namespace

void appendQuadraticRecord(CPOINTS& contour, const std::vector<CPOINT>& v) {
    if (contour.empty() || v.empty()) return;
    const size_t n = v.size();
    std::vector<CPOINT> poly;
    poly.reserve(n + 1);
    poly.push_back(contour.back());
    poly.insert(poly.end(), v.begin(), v.end());
    auto third = [](int32_t from, int32_t to) {
        return static_cast<int32_t>(from + (int64_t{to} - from) / 3);
    };
    std::vector<CPOINT> t1(n + 1), t2(n + 1);
    for (size_t i = 1; i <= n; ++i) {
        t1[i] = {third(poly[i - 1].x, poly[i].x), third(poly[i - 1].y, poly[i].y)};
        t2[i] = {third(poly[i].x, poly[i - 1].x), third(poly[i].y, poly[i - 1].y)};
    }
    contour.push_back(t1[1]);
    contour.push_back(t2[1]);
    for (size_t i = 2; i <= n; ++i) {
        contour.push_back({static_cast<int32_t>((int64_t{t2[i - 1].x} + t1[i].x) / 2),
                           static_cast<int32_t>((int64_t{t2[i - 1].y} + t1[i].y) / 2)});
        contour.push_back(t1[i]);
        contour.push_back(t2[i]);
    }
    contour.push_back(poly[n]);
}

int FontGlyph::loadOutline(JQ::NativeGlyphFace& font, uint32_t code, FontGlyph& glyph,
                           GlyphMetrics& metrics) {
    measureChar(font, code, metrics);
    const int32_t ascent = static_cast<int32_t>(static_cast<uint32_t>(font.ascent()) << 16);
    std::vector<JQ::NativeContour> contours;
    if (!font.outline(code & 0xFFFF, contours)) {
        glyph.clear();
        return 0;
    }
    for (const auto& c : contours) {
        CPOINTS& contour = glyph.emplace_back();
        contour.push_back(flipped(c.start, ascent));
        for (const auto& r : c.records) {
            if (r.type == JQ::NativeCurveRecord::line) {
                for (const auto& p : r.points) {
                    const CPOINT v = flipped(p, ascent);
                    const CPOINT last = contour.back();
                    contour.push_back(last);
                    contour.push_back(v);
                    contour.push_back(v);
                }
            } else {
                std::vector<CPOINT> points;
                points.reserve(r.points.size());
                for (const auto& p : r.points) points.push_back(flipped(p, ascent));
                appendQuadraticRecord(contour, points);
            }
        }
    }
    return 1;
}

TmpPolygon makeControlPolygon(const CPOINTS& contour) {
    TmpPolygon out(0, static_cast<int32_t>(contour.size()));
    for (const CPOINT& p : contour)
        out.add({static_cast<float>(p.x) * 1.52587890625e-05f,
                 static_cast<float>(p.y) * 1.52587890625e-05f});
    return out;
}

TmpPoint evalBezier(const TmpPoint& p0, const TmpPoint& p1, const TmpPoint& p2, const TmpPoint& p3,
                    float t) {
    const float u = 1.0f - t;
    const float w0 = u * u * u;
    const float w1 = 3.0f * u * u * t;
    const float w2 = 3.0f * u * t * t;
    const float w3 = t * t * t;
    return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
            w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
}

TmpPolygon flattenControlPolygon(const TmpPolygon& points, bool fine) {
    TmpPolygon out(0, 0);
    const int32_t c = points.count;
    if (c < 2) return out;
    const int32_t segments = (c + 1) / 3;
    for (int32_t s = 0; s < segments; ++s) {
        const int32_t at = 3 * s;
        // A contour of 3k + 1 points ends its last segment inside the block; a shorter tail
        // closes on the contour's first point.
        auto pt = [&](int32_t i) { return points.data[i < c ? i : i % c]; };
        const TmpPoint p0 = pt(at), p1 = pt(at + 1), p2 = pt(at + 2), p3 = pt(at + 3);
        if (p0.x == p1.x && p0.y == p1.y && p2.x == p3.x && p2.y == p3.y) {
            out.add(p0);
            out.add(p0);
            out.add(p3);
            out.add(p3);
        } else if (!fine) {
            out.add(p0);
            out.add(evalBezier(p0, p1, p2, p3, 0.333f));
            out.add(evalBezier(p0, p1, p2, p3, 0.666f));
            out.add(p3);
        } else {
            out.add(p0);
            for (int j = 1; j <= 7; ++j)
                out.add(evalBezier(p0, p1, p2, p3, static_cast<float>(j) * 0.125f));
            out.add(p3);
        }
    }
    return out;
}
