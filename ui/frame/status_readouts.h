#pragma once
// How the painting engine's readouts become status-pane texts and widths, and the geometry of the
// progress bar drawn over pane 1.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

struct ColorSpec;
namespace JQ::Pinsel {
class Info;
}

// The text of one readout pane: CP932 bytes, NUL-terminated, never more than 127 of them.
using PaneText = std::array<char, 128>;

// The advance of one byte in the status bar's fixed-pitch font.
inline constexpr int32_t kPaneByteWidth = 6;

struct ReadoutContext {
    bool eightBitDocument = true;  // the active document has 8 bits per channel
    int32_t valueFormat = 0;       // preference: 16-bit value format
    int32_t defaultWidth = 0;      // width of pane 4 at creation
};

// Formats the readout into the pane's text and width when its changed flag is set, clearing or
// setting the flag as its kind asks. Answers whether the pane is to be laid out again (it is for
// every readout with its flag set, also of an unknown kind, which keeps its text).
bool formatReadout(JQ::Pinsel::Info& readout, const ReadoutContext& context, PaneText& text,
                   int32_t& width);

// Copies UTF-8 text into a pane as CP932 bytes, cut at a character boundary to fit; answers the
// byte count.
int32_t setPaneText(PaneText& text, const std::string& utf8);
std::string paneTextUtf8(const PaneText& text);

// The progress bar inside a pane of inner width w: a black part from the left, and the rest from
// restLeft in the button-face colour (none when restWidth is 0).
struct ProgressBarParts {
    int64_t blackWidth = 0;
    int64_t restLeft = 0;
    int64_t restWidth = 0;
};
// total must be positive; done is clamped to 0 .. total. 64-bit arithmetic throughout.
ProgressBarParts progressBarParts(int32_t total, int32_t done, int32_t width);

// The eyedropper's live pick from the first readout while a drag is under way: an RGB or CMYK
// readout gives its colour when the sample is one pixel (else the sampler's answer over the
// sample area), a channel readout gives its grey. The colour's other models are marked not
// computed (-1), as ColorSpec::setRGB and ColorSpec::setCMYK leave them. The readout's changed
// flag is cleared where its value is taken. Nothing for other kinds.
std::optional<ColorSpec> eyedropperColor(
    JQ::Pinsel::Info& first, int32_t sampleWidth, int32_t sampleHeight,
    const std::function<std::optional<ColorSpec>()>& sampleArea);
