#include "ui/dialogs/text/string_prop_fonts.h"

#include <QFontDatabase>
#include <algorithm>

#include "app/text/cp932_convert.h"
#include "platform/host/glyph_outline.h"

namespace {

struct StringPropSubstitute {
    const char* face;
    const char* family;
    int32_t pitch;
};

constexpr StringPropSubstitute kStringPropSubstitutes[] = {
    {"ＭＳ 明朝", "IPAMincho", 1},
    {"ＭＳ Ｐ明朝", "IPAPMincho", 2},
    {"ＭＳ ゴシック", "IPAGothic", 1},
    {"ＭＳ Ｐゴシック", "IPAPGothic", 2},
};

constexpr uint8_t kStringPropShiftJis = 128;

bool stringPropCp932Name(const QString& name) {
    return cp932FromUtf8(name.toStdString()).has_value();
}

// The font the rasteriser draws with; the "@" variant is asked for as the face itself, since
// the glyph fonts turn glyphs for vertical writing by the layout.
std::unique_ptr<JQ::GlyphFont> stringPropGlyphFont(const TextToolSettings& s, uint8_t charSet) {
    std::string face = stringPropRasterFace(s, charSet);
    if (!face.empty() && face.front() == '@') face.erase(0, 1);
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

std::vector<StringPropFace> stringPropFaces() {
    std::vector<StringPropFace> out;
    const auto add = [&out](const QString& name, int32_t data) {
        if (name.isEmpty() || name.startsWith(u'@') || !stringPropCp932Name(name)) return;
        for (const StringPropFace& f : out)
            if (f.name == name) return;
        out.push_back({name, data});
    };
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (!QFontDatabase::isScalable(family)) continue;
        const bool japanese =
            QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
        const int32_t pitch = QFontDatabase::isFixedPitch(family) ? 1 : 2;
        add(family, pitch * 256 + (japanese ? kStringPropShiftJis : 0));
    }
    for (const StringPropSubstitute& sub : kStringPropSubstitutes)
        if (families.contains(QString::fromLatin1(sub.family)))
            add(QString::fromUtf8(sub.face), sub.pitch * 256 + kStringPropShiftJis);
    std::sort(out.begin(), out.end(), [](const StringPropFace& a, const StringPropFace& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

uint8_t stringPropCharSet(const std::string& face) {
    const auto utf8 = utf8FromCp932Text(face);
    if (!utf8) return 0;
    const QString name = QString::fromStdString(*utf8);
    for (const StringPropFace& f : stringPropFaces())
        if (f.name == name) return static_cast<uint8_t>(f.data & 0xFF);
    return 0;
}

std::string stringPropRasterFace(const TextToolSettings& s, uint8_t charSet) {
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
    if (!raster.measure(*font, &box)) return false;
    return raster.render(*font, layer, box);
}
