// Readout pane texts and widths, and the progress bar's parts.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "app/native/doc_file_info.h"
#include "engine/pinsel/info.h"
#include "ui/frame/frame_status_bar.h"
#include "ui/frame/status_readouts.h"

namespace {

using namespace JQ::Pinsel;

// Checks three pieces of the status bar without a frame: formatReadout, which turns a readout into
// pane text and width, the progress bar's geometry and painting, and eyedropperColor, which turns
// a readout into a drawing colour. Both functions work with the readout's changed flag:
// formatReadout answers false when it is 0, and a colour taken from the readout itself leaves it
// at 0. The flag therefore carries state from one call to the next, and tests that reuse a readout
// set it by hand.
constexpr int32_t kDefaultWidth = 120;

// One readout with its expected pane text, width and flag. 0x1234 shows the formats apart: its
// high byte 0x12 is 18 and its low byte 0x34 is 52, so it reads 18, 18.052 or, as a full value,
// 4660.
struct ReadoutCase {
    const char* why;
    std::shared_ptr<Info> readout;
    ReadoutContext context;
    const char* want;        // UTF-8
    // For "色 R:255,G: 18,B:  0" that is 3 bytes for the label and space, 5 for each of the three
    // channels and 2 commas: 20 bytes, width 120.
    int32_t wantCp932Bytes;  // the width is 6 per byte
    // The flag after formatting: 0 when the call has cleared it, 1 for the position, movement and
    // rate readouts, which stay due for the next call.
    uint8_t wantChanged;
};

ReadoutContext sixteenBit(int32_t format) {
    return {false, format, kDefaultWidth};
}
const ReadoutContext kEightBit{true, 0, kDefaultWidth};

TEST(StatusReadouts, KindsBecomeTheirPaneTexts) {
    // "色 R:" is 2 + 1 + 2 bytes in CP932 ("色" is two bytes, the rest one each).
    const ReadoutCase cases[] = {
        {"8-bit RGB uses the high bytes", std::make_shared<InfoRGB>(0xFF00, 0x1234, 0x00FF),
         kEightBit, "色 R:255,G: 18,B:  0", 20, 0},
        {"valueFormat 1: high byte, point, low byte", std::make_shared<InfoRGB>(0x1234, 0, 0xFFFF),
         sixteenBit(1), "色 R: 18.052,G:  0.000,B:255.255", 32, 0},
        {"valueFormat 2: high bytes", std::make_shared<InfoRGB>(0x1234, 0, 0xFFFF), sixteenBit(2),
         "色 R: 18,G:  0,B:255", 20, 0},
        {"other formats: 16-bit values", std::make_shared<InfoRGB>(0x1234, 0, 0xFFFF),
         sixteenBit(0), "色 R: 4660,G:    0,B:65535", 26, 0},
        {"CMYK percent truncated", std::make_shared<InfoCMYK>(65535, 32768, 0, 1), kEightBit,
         "色 C:100,M: 50,Y:  0,K:  0", 26, 0},
        {"one channel", std::make_shared<InfoGray>(0x8012), kEightBit, "階調 C:128", 10, 0},
        {"position truncates toward zero, shown every time",
         std::make_shared<InfoPoint>(-3.7f, 12.9f), kEightBit, "座標 X:  -3,Y:  12", 18, 1},
        {"move", std::make_shared<InfoMove>(1234.0f, -5.0f), kEightBit, "移動量 X:1234,Y:  -5", 20,
         1},
        {"rate with fractions", std::make_shared<InfoRate>(1.5f, 0.333f), kEightBit,
         "倍率 X:1.50,Y:0.33", 18, 1},
        {"angle", std::make_shared<InfoDegree>(45.25f), kEightBit, "角度 45.25", 10, 0},
        {"length", std::make_shared<InfoLength>(-7.9f), kEightBit, "長さ L:  -7", 11, 0},
        {"radius", std::make_shared<InfoR>(15.0f), kEightBit, "半径 R:  15", 11, 0},
        {"a huge position stays inside int32", std::make_shared<InfoPoint>(1e30f, -1e30f),
         kEightBit, "座標 X:2147483647,Y:-2147483648", 31, 1},
    };
    for (const ReadoutCase& c : cases) {
        PaneText text{};
        // No valid width is negative, so -1 reveals a call that leaves the width unset.
        int32_t width = -1;
        ASSERT_TRUE(formatReadout(*c.readout, c.context, text, width)) << c.why;
        EXPECT_EQ(paneTextUtf8(text), c.want) << c.why;
        EXPECT_EQ(width, 6 * c.wantCp932Bytes) << c.why;
        EXPECT_EQ(c.readout->changed, c.wantChanged) << c.why;
    }
}

// A readout of a kind the status bar does not know, or with a label of any length.
class StatusOddReadout : public Info {
  public:
    StatusOddReadout(int32_t kind, std::string label) : kind_(kind), label_(std::move(label)) {}
    int32_t kind() const override { return kind_; }
    const char* label() const override { return label_.c_str(); }

  private:
    int32_t kind_;
    std::string label_;
};

class StatusLongLabel : public InfoPoint {
  public:
    using InfoPoint::InfoPoint;
    // The pointer reaches into label_, so it holds only until the string is next assigned.
    const char* label() const override { return label_.c_str(); }
    std::string label_;
};

TEST(StatusReadouts, UnknownEmptyAndUnchangedReadouts) {
    PaneText text{};
    // Earlier text in the pane tells keeping it apart from clearing it.
    setPaneText(text, "前の文字");
    int32_t width = -1;

    StatusOddReadout unknown(0, "x");
    EXPECT_TRUE(formatReadout(unknown, kEightBit, text, width));
    EXPECT_EQ(paneTextUtf8(text), "前の文字") << "kind 0 keeps the text";
    EXPECT_EQ(width, kDefaultWidth) << "but takes pane 4's width";
    EXPECT_EQ(unknown.changed, 1);

    InfoRGB still(0, 0, 0);
    // With the flag down the call answers false and leaves the width at its -1.
    still.changed = 0;
    width = -1;
    EXPECT_FALSE(formatReadout(still, kEightBit, text, width));
    EXPECT_EQ(width, -1);

    // Unlike kind 0, an empty readout clears the text, yet both take the default width from the
    // context.
    InfoEmpty empty;
    EXPECT_TRUE(formatReadout(empty, kEightBit, text, width));
    EXPECT_EQ(paneTextUtf8(text), "");
    EXPECT_EQ(width, kDefaultWidth);
}

TEST(StatusReadouts, LongTextsStopAtAWholeCharacterInside128Bytes) {
    StatusLongLabel gray(0, 0);
    gray.label_ = "a" + std::string(200, 'b');
    PaneText text{};
    // Filling the buffer with a non-zero byte makes a missing terminator visible, since the text
    // would then run on past its end.
    text.fill('\x7f');
    int32_t width = 0;
    formatReadout(gray, kEightBit, text, width);
    // 1 + 126 = 127 bytes of text, which leaves the last of the 128 for the terminator.
    EXPECT_EQ(paneTextUtf8(text), "a" + std::string(126, 'b'));
    EXPECT_EQ(width, 6 * 127);

    // Double-byte characters are never cut in half: 63 of them fill 126 bytes, the 64th would
    // need bytes 127 and 128.
    std::string kana;
    for (int i = 0; i < 80; ++i) kana += "色";
    gray.label_ = "a" + kana;
    // Raised by hand so that the second call formats whatever state the first one left.
    gray.changed = 1;
    formatReadout(gray, kEightBit, text, width);
    std::string want = "a";
    // 1 + 2 x 63 = 127 bytes, the same width as the single-byte text above.
    for (int i = 0; i < 63; ++i) want += "色";
    EXPECT_EQ(paneTextUtf8(text), want);
    EXPECT_EQ(width, 6 * 127);
}

TEST(StatusProgress, PartsOfTheBar) {
    struct Case {
        int32_t total, done, width;
        // The expected parts scale by width - 1. For {3, 1, 10} the black part is 1 x 9 / 3 = 3,
        // the rest is 2 x 9 / 3 = 6 and starts at 9 - 6 = 3. At both extremes the rest starts at
        // 0, with width 0 for a full bar and the whole 101 for an empty one. In the large case
        // both parts truncate to 499, so the rest starts at 999 - 499 = 500.
        ProgressBarParts want;
        const char* why;
    } cases[] = {
        {100, 150, 101, {100, 0, 0}, "done past total is a full bar"},
        {100, -5, 101, {0, 0, 101}, "negative done is an empty bar"},
        {100, 50, 101, {50, 50, 50}, "half"},
        {3, 1, 10, {3, 3, 6}, "integer division"},
        // 1073741824 * 999 / 2147483647 = 499.5 - a little: 499. In 32 bits the product overflows.
        {2147483647, 1073741824, 1000, {499, 500, 499}, "64-bit products"},
    };
    for (const Case& c : cases) {
        const ProgressBarParts parts = progressBarParts(c.total, c.done, c.width);
        EXPECT_EQ(parts.blackWidth, c.want.blackWidth) << c.why;
        EXPECT_EQ(parts.restLeft, c.want.restLeft) << c.why;
        EXPECT_EQ(parts.restWidth, c.want.restWidth) << c.why;
    }
}

// A pane showing progress keeps its sunken border; inside it the bar is black for the part
// done and the button face for the rest.
TEST(StatusProgress, TheBarFillsThePaneInsideItsBorder) {
    StatusPane pane(nullptr);
    pane.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane.resize(62, 17);
    // Grabbed before any progress is set, this is the reference for the border pixels.
    const QImage plain = pane.grab().toImage();
    pane.setProgress(100, 50);
    const QImage bar = pane.grab().toImage();
    ASSERT_EQ(bar.size(), plain.size());
    const int w = bar.width(), h = bar.height();
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(bar.pixel(x, 0), plain.pixel(x, 0)) << x;
        EXPECT_EQ(bar.pixel(x, h - 1), plain.pixel(x, h - 1)) << x;
    }
    for (int y = 0; y < h; ++y) {
        EXPECT_EQ(bar.pixel(0, y), plain.pixel(0, y)) << y;
        EXPECT_EQ(bar.pixel(w - 1, y), plain.pixel(w - 1, y)) << y;
    }
    // Inner width 60: 50 x 59 / 100 = 29 black columns, the rest from 30 on.
    EXPECT_EQ(QColor(bar.pixel(1, h / 2)), QColor(Qt::black));
    // Inner column 0 is pixel 1, so the 29 black columns end at pixel 29 and the rest, from inner
    // column 30, starts at pixel 31. Pixel 30 lies between the two parts and is not compared.
    EXPECT_EQ(QColor(bar.pixel(29, h / 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(bar.pixel(31, h / 2)), pane.palette().color(QPalette::Button));
    EXPECT_EQ(QColor(bar.pixel(w - 2, h / 2)), pane.palette().color(QPalette::Button));
}

}  // namespace

namespace {

TEST(StatusEyedropper, TheFirstReadoutGivesTheDrawingColour) {
    ColorSpec sampled = ColorSpec::rgb(1, 2, 3);
    int samplerCalls = 0;
    // Stands for the view's averaged sample; the counter shows when the readout alone was enough.
    auto sampler = [&]() -> std::optional<ColorSpec> {
        ++samplerCalls;
        return sampled;
    };

    JQ::Pinsel::InfoRGB rgb(0x1000, 0x2000, 0x3000);
    EXPECT_EQ(eyedropperColor(rgb, 1, 1, sampler), ColorSpec::rgb(0x1000, 0x2000, 0x3000));
    EXPECT_EQ(rgb.changed, 0);
    EXPECT_EQ(samplerCalls, 0);

    JQ::Pinsel::InfoRGB wide(0x1000, 0x2000, 0x3000);
    // One side above 1 is enough to make the sample wide.
    EXPECT_EQ(eyedropperColor(wide, 3, 1, sampler), sampled) << "a wider sample asks the view";
    // The colour came from the sampler, so the readout stays marked as changed.
    EXPECT_EQ(wide.changed, 1);
    EXPECT_EQ(samplerCalls, 1);

    JQ::Pinsel::InfoCMYK cmyk(1, 2, 3, 4);
    const std::optional<ColorSpec> inked = eyedropperColor(cmyk, 1, 1, sampler);
    ASSERT_TRUE(inked.has_value());
    // Model 2 marks a colour given by its inks.
    EXPECT_EQ(inked->model, 2);
    EXPECT_EQ(std::vector<int32_t>({inked->cyan, inked->magenta, inked->yellow, inked->black}),
              std::vector<int32_t>({1, 2, 3, 4}));
    // The inks alone are known: RGB and HSV are marked not computed, not black.
    EXPECT_EQ(std::vector<int32_t>({inked->red, inked->green, inked->blue}),
              std::vector<int32_t>({-1, -1, -1}));
    EXPECT_EQ(std::vector<float>({inked->hue, inked->saturation, inked->brightness}),
              std::vector<float>({-1.0f, -1.0f, -1.0f}));
    JQ::Pinsel::InfoCMYK cmykWide(1, 2, 3, 4);
    EXPECT_EQ(eyedropperColor(cmykWide, 5, 5, sampler), sampled);

    JQ::Pinsel::InfoGray gray(0x4242);
    EXPECT_EQ(eyedropperColor(gray, 5, 5, sampler), ColorSpec::rgb(0x4242, 0x4242, 0x4242))
        << "a channel value is taken as it stands, whatever the sample size";
    EXPECT_EQ(gray.changed, 0);

    JQ::Pinsel::InfoPoint point(1, 2);
    // A position carries no colour, and the sampler is not asked either: its count stays at 2,
    // from the wide RGB and the wide CMYK sample.
    EXPECT_EQ(eyedropperColor(point, 1, 1, sampler), std::nullopt);
    EXPECT_EQ(samplerCalls, 2);
}

}  // namespace
