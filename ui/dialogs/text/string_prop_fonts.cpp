/*
 * Turns text settings and a character set into a glyph font and a raster description, then
 * measures or draws with them. Both entry points build the same font and raster, so a drawn text
 * has the layout that was measured. The spacings are taken in pixels as stored, so
 * completeSpacings must have run after the last change of size or percentage.
 */
#include "ui/dialogs/text/string_prop_fonts.h"

#include <QFontDatabase>
#include <algorithm>

#include "app/text/cp932_convert.h"
#include "platform/host/glyph_outline.h"
#include "ui/dialogs/text/font_list.h"

namespace {

constexpr uint8_t kStringPropShiftJis = 128;

// The font the rasteriser draws with: for vertical writing of a Japanese face its vertical
// variant, whose full-width characters stand upright in the turned layout.
std::unique_ptr<JQ::GlyphFont> stringPropGlyphFont(const TextToolSettings& s, uint8_t charSet) {
    const std::string face = stringPropRasterFace(s, charSet);
    // Uses the tenths whichever unit is chosen, so they must already follow the pixel size. 120
    // tenths at 350 dpi give -58.
    const int32_t height = -mulDivRound(s.resolution, s.tenths, 720);
    return JQ::GlyphFont::create(face.c_str(), height, s.italic != 0, 1);
}

TextRaster stringPropRaster(const TextToolSettings& s, uint8_t charSet,
                            const TextRasterRect& anchor) {
    TextRaster raster;
    raster.frame = anchor;
    raster.lineSpacing = s.lineSpacingPixels;
    raster.charSpacing = s.charSpacingPixels;
    raster.layout = s.alignment;
    raster.bold = s.bold;
    raster.italic = s.italic;
    raster.smoothing = s.antiAlias;
    raster.shiftJis = charSet == kStringPropShiftJis;
    return raster;
}

}  // namespace

uint8_t stringPropCharSet(const std::string& face) {
    const auto utf8 = utf8FromCp932Text(face);
    if (!utf8) return 0;
    const QString name = QString::fromStdString(*utf8);
    // Builds the list anew on each call and wants the exact name, unlike the dialog's prefix
    // search. A result of 0 can also mean a listed family that does not write Japanese.
    for (const FontListEntry& f : buildFontList(installedFontFamilies()))
        if (f.name == name) return static_cast<uint8_t>(f.itemData & 0xFF);
    return 0;
}

std::string stringPropRasterFace(const TextToolSettings& s, uint8_t charSet) {
    // Alignments 3 to 5 are the vertical ones. The prefix goes on the returned name only; the
    // settings keep the plain face.
    if (s.alignment >= 3 && s.alignment <= 5 && charSet == kStringPropShiftJis) return "@" + s.face;
    return s.face;
}

bool stringPropMeasure(const TextToolSettings& s, uint8_t charSet, const TextRasterRect& anchor,
                       TextRasterRect& box) {
    std::unique_ptr<JQ::GlyphFont> font = stringPropGlyphFont(s, charSet);
    if (!font) return false;
    TextRaster raster = stringPropRaster(s, charSet, anchor);
    raster.setText(s.text.c_str());
    return raster.measure(*font, &box);
}

bool stringPropRender(const TextToolSettings& s, uint8_t charSet, const TextRasterRect& anchor,
                      JQ::FBitmap& layer, TextRasterRect& box) {
    std::unique_ptr<JQ::GlyphFont> font = stringPropGlyphFont(s, charSet);
    if (!font) return false;
    TextRaster raster = stringPropRaster(s, charSet, anchor);
    raster.setText(s.text.c_str());
    // Measuring comes first because it fills the box that render is given.
    if (!raster.measure(*font, &box)) return false;
    return raster.render(*font, layer, box);
}
