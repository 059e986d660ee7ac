#pragma once
// The font list of the text dialogs: the scalable families without the vertical variants (names
// beginning with '@'), plus the four Japanese system names standing for their installed IPA
// fonts, so a default face selects. Faces stay CP932 in the text model, so a name CP932 cannot
// hold is left out. Item data = pitch (1 fixed, 2 variable) x 256 + character set (128 for a
// family that writes Japanese, else 0).

#include <QString>
#include <span>
#include <string>
#include <vector>

class QComboBox;

struct FontFamilyInfo {
    QString name;
    bool scalable = true;
    bool fixedPitch = false;
    bool japanese = false;
};

struct FontListEntry {
    QString name;
    std::string cp932;  // the name as the text model keeps it
    int itemData = 0;
};

inline constexpr int kFontPitchFixed = 1;
inline constexpr int kFontPitchVariable = 2;
inline constexpr int kFontCharsetShiftJis = 128;
inline constexpr int kFontCharsetAnsi = 0;

// The list from family records: sorted by name, each name once.
std::vector<FontListEntry> buildFontList(std::span<const FontFamilyInfo> families);
// The families of the font database.
std::vector<FontFamilyInfo> installedFontFamilies();
// Empties the box and fills it with buildFontList(installedFontFamilies()): text the name,
// item data as above.
void fillFontList(QComboBox& box);

// The item data a list entry carries.
inline int fontItemData(bool fixedPitch, bool japanese) {
    return (fixedPitch ? kFontPitchFixed : kFontPitchVariable) * 256 +
           (japanese ? kFontCharsetShiftJis : kFontCharsetAnsi);
}
