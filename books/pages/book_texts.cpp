/*
 * Looks up tool tips for the books' controls by id and for their tabs by position, in two constant
 * tables of string literals, so callers must not free the result.
 */
#include "books/pages/book_texts.h"

#include <array>

namespace {

struct BookToolTipRow {
    int id;
    const char* text;
};

constexpr std::array<BookToolTipRow, 8> kBookToolTipRows{{
    {1006, "ﾚｲﾔﾌﾞｯｸ"},
    {1009, "ﾚｲﾔﾘｽﾄ"},
    {1370, "ﾁｬﾈﾙ･表示ﾏｽｸﾌﾞｯｸ"},
    {1811, "透明度ｽﾗｲﾀﾞｰ"},
    {1812, "ﾚｲﾔ名"},
    {1813, "透明度"},
    {1814, "合成方法"},
    {1815, "ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ設定"},
}};

constexpr std::array<const char*, 8> kBookTabToolTips{
    "ﾚｲﾔﾌﾞｯｸ",    "ﾁｬﾈﾙ･表示ﾏｽｸﾌﾞｯｸ", "ﾊﾟｽﾌﾞｯｸ",   "選択範囲ﾌﾞｯｸ",
    "ｽｸﾗｯﾌﾟﾌﾞｯｸ", "ｱﾝﾄﾞｩﾌﾞｯｸ",        "ﾚｺｰﾀﾞﾌﾞｯｸ", "ｵｰﾌﾟﾝﾌｧｲﾙﾌﾞｯｸ",
};

}  // namespace

const char* bookControlToolTip(int controlId) {
    if (controlId == 0) return nullptr;
    for (const BookToolTipRow& row : kBookToolTipRows)
        if (row.id == controlId) return row.text;
    return nullptr;
}

// A position outside the table, such as -1 or 8, gets the first tab's text, so the result is never
// null, unlike bookControlToolTip's.
const char* bookTabToolTip(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(kBookTabToolTips.size()))
        return kBookTabToolTips[0];
    return kBookTabToolTips[static_cast<size_t>(tabIndex)];
}
