/*
 * Asks fontconfig for the TrueType family names, then filters, extends, deduplicates and sorts
 * them. When fontconfig fails at any step the raw list is empty, and so is the result, since the
 * Japanese names are tested against that same list.
 */
#include "ui/tools3d/text_font_families.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/host/glyph_outline.h"

namespace {

constexpr const char* kJapaneseFaceNames[] = {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "ＭＳ ゴシック",
                                              "ＭＳ Ｐゴシック"};

struct FcPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FcObjectSetFree {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FcFontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Every family name of the TrueType faces (a face may carry several, e.g. its local name).
QStringList trueTypeFamilyNames() {
    QStringList out;
    if (!FcInit()) return out;
    std::unique_ptr<FcPattern, FcPatternFree> pattern(FcPatternCreate());
    // The null pointer ends the variable argument list; FcObjectSetBuild reads names until it
    // meets it.
    std::unique_ptr<FcObjectSet, FcObjectSetFree> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr));
    if (!pattern || !objects) return out;
    FcPatternAddString(pattern.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    std::unique_ptr<FcFontSet, FcFontSetFree> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) return out;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // k walks the names of one face until fontconfig reports no further match. The string
        // belongs to the font set, so it is copied.
        for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &family) == FcResultMatch;
             ++k)
            out.append(QString::fromUtf8(reinterpret_cast<const char*>(family)));
    }
    return out;
}

}  // namespace

QStringList textFontFamilies() {
    const QStringList all = trueTypeFamilyNames();
    QStringList out;
    for (const QString& family : all)
        if (!family.startsWith(u'@')) out.append(family);
    // The test is made with the substitute's name, but the list gets the Japanese name itself.
    for (const char* face : kJapaneseFaceNames)
        if (all.contains(QString::fromUtf8(JQ::substituteFaceName(face))))
            out.append(QString::fromUtf8(face));
    // Two faces can share a family name, and an installed face may already carry one of the
    // Japanese names.
    out.removeDuplicates();
    out.sort();
    return out;
}
