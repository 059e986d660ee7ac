/*
 * Turns drawing into data that a test can compare. Every overridden call appends one line to
 * calls, so both the order and the arguments of the drawing can be checked against a list of
 * strings. Bitmap transfers also append an entry to dibs, in the same order, because their text
 * gives just position and size. Nothing is clipped or painted.
 */
#pragma once
// A drawing surface that records each primitive as a line of text, and each DIB it receives.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/display/wdc/dc_surface.h"

namespace JQ::testing {

// The destination size and the size of the stored pixels are kept apart because a stretched
// transfer may have two different ones; for a plain transfer they are equal.
struct ReceivedDib {
    IntPoint at;
    int32_t destWidth, destHeight, width, height, stride;
    std::vector<uint8_t> bits;
};

class RecordingSurface : public DCSurface {
  public:
    std::vector<std::string> calls;
    std::vector<ReceivedDib> dibs;
    int32_t depth = 0;

    int32_t saveState() override {
        calls.push_back("save");
        // The new depth serves as the token for restoreState, so the first save on a fresh surface
        // returns 1.
        return ++depth;
    }
    void restoreState(int32_t saved) override {
        calls.push_back("restore " + std::to_string(saved));
        // Restoring a token also drops the states saved after it: with three saves open, restoring
        // 1 leads to depth 0, and the next save returns 1 again.
        depth = saved - 1;
    }
    void intersectClip(int32_t l, int32_t t, int32_t r, int32_t b) override {
        calls.push_back("clip " + rect(l, t, r, b));
    }
    void setRasterMode(RasterMode mode) override {
        calls.push_back(mode == RasterMode::invert ? "invert" : "copy");
    }
    void moveTo(IntPoint p) override { calls.push_back("move " + point(p)); }
    void lineTo(IntPoint p, ColorRef c) override { calls.push_back("line " + point(p) + col(c)); }
    void setPixel(IntPoint p, ColorRef c) override {
        calls.push_back("pixel " + point(p) + col(c));
    }
    void rectangle(const BoundRect& r, ColorRef c, bool filled) override {
        calls.push_back(std::string(filled ? "fillrect " : "rect ") +
                        rect(r.left, r.top, r.right, r.bottom) + col(c));
    }
    void ellipse(const BoundRect& r, ColorRef c, bool filled) override {
        calls.push_back(std::string(filled ? "fillellipse " : "ellipse ") +
                        rect(r.left, r.top, r.right, r.bottom) + col(c));
    }
    void polyline(std::span<const IntPoint> p, ColorRef c) override {
        calls.push_back("polyline" + points(p) + col(c));
    }
    void polygon(std::span<const IntPoint> p, ColorRef c) override {
        calls.push_back("polygon" + points(p) + col(c));
    }
    void polyBezier(std::span<const IntPoint> p, ColorRef c) override {
        calls.push_back("bezier" + points(p) + col(c));
    }
    void setDibBits(IntPoint at, int32_t w, int32_t h, int32_t stride,
                    std::span<const uint8_t> bits) override {
        calls.push_back("dib " + point(at) + " " + std::to_string(w) + "x" + std::to_string(h));
        // The bytes are copied, since a span doesn't own them and the caller may reuse its buffer
        // for the next band.
        dibs.push_back({at, w, h, w, h, stride, {bits.begin(), bits.end()}});
    }
    void stretchDibBits(IntPoint at, int32_t dw, int32_t dh, int32_t w, int32_t h, int32_t stride,
                        std::span<const uint8_t> bits) override {
        // The text shows the destination size; the source size has to be read from dibs.
        calls.push_back("stretch " + point(at) + " " + std::to_string(dw) + "x" +
                        std::to_string(dh));
        dibs.push_back({at, dw, dh, w, h, stride, {bits.begin(), bits.end()}});
    }

  private:
    static std::string point(IntPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    static std::string rect(int32_t l, int32_t t, int32_t r, int32_t b) {
        return point({l, t}) + "-" + point({r, b});
    }
    static std::string points(std::span<const IntPoint> ps) {
        // A blank goes before each point, so callers add the name of the primitive without one.
        std::string s;
        for (const IntPoint& p : ps) s += " " + point(p);
        return s;
    }
    static std::string col(ColorRef c) {
        // Large enough for any 32-bit value: a blank, the number sign, up to eight digits and the
        // terminating zero take 11 bytes. The value is printed as one number, so 0x0000FF gives
        // "#0000ff" whatever the order of its colour bytes.
        char buf[16];
        std::snprintf(buf, sizeof buf, " #%06x", c);
        return buf;
    }
};

}  // namespace JQ::testing
