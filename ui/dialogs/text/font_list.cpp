/*
 * Turns installed font families into combo box entries. The families' records go through one
 * adding step that drops unusable names and duplicates; the substituted Japanese names then take
 * the same step with the data of the family standing in for them. Sorting comes last, so the order
 * of adding decides only which duplicate wins.
 */
#include "ui/dialogs/text/font_list.h"

#include <QComboBox>
#include <QFontDatabase>
#include <algorithm>

#include "app/text/cp932_convert.h"
#include "platform/host/glyph_outline.h"

namespace {

// The names the program's defaults use; each stands for the IPA font the substitution names.
constexpr const char* kSubstitutedFaces[] = {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "ＭＳ ゴシック",
                                             "ＭＳ Ｐゴシック"};

}  // namespace

std::vector<FontListEntry> buildFontList(std::span<const FontFamilyInfo> families) {
    std::vector<FontListEntry> list;
    auto add = [&list](const QString& name, const FontFamilyInfo& info) {
        if (name.isEmpty() || name.startsWith(QLatin1Char('@'))) return;
        if (std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.name == name; }))
            return;
        // The name must survive as a NUL-terminated CP932 string, so one that does not convert, or
        // that holds a NUL inside, is left out.
        auto bytes = cp932FromUtf8(name.toStdString());
        if (!bytes || bytes->find('\0') != std::string::npos) return;
        list.push_back({name, std::move(*bytes), fontItemData(info.fixedPitch, info.japanese)});
    };
    for (const FontFamilyInfo& f : families)
        if (f.scalable) add(f.name, f);
    // Runs after the installed families: if one of these names is itself installed and scalable,
    // the duplicate test keeps that entry. A name whose substitute is not installed is not
    // offered.
    for (const char* face : kSubstitutedFaces) {
        const QString family = QString::fromUtf8(JQ::substituteFaceName(face));
        const auto it = std::find_if(families.begin(), families.end(), [&](const auto& f) {
            return f.scalable && f.name.compare(family, Qt::CaseInsensitive) == 0;
        });
        if (it != families.end()) add(QString::fromUtf8(face), *it);
    }
    // Orders by UTF-16 code units, not by the rules of the user's language.
    std::sort(list.begin(), list.end(),
              [](const FontListEntry& a, const FontListEntry& b) { return a.name < b.name; });
    return list;
}

std::vector<FontFamilyInfo> installedFontFamilies() {
    std::vector<FontFamilyInfo> out;
    for (const QString& family : QFontDatabase::families()) {
        const auto systems = QFontDatabase::writingSystems(family);
        out.push_back({family, QFontDatabase::isScalable(family),
                       QFontDatabase::isFixedPitch(family),
                       systems.contains(QFontDatabase::Japanese)});
    }
    return out;
}

void fillFontList(QComboBox& box) {
    box.clear();
    const auto families = installedFontFamilies();
    for (const FontListEntry& e : buildFontList(families)) box.addItem(e.name, e.itemData);
}
