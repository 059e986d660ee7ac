#include "ui/books/book_texts.h"

#include <array>

#include "ui/panel/book/ele_tab_ctrl.h"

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

}  // namespace

const char* bookControlToolTip(int controlId) {
    if (controlId == 0) return nullptr;
    for (const BookToolTipRow& row : kBookToolTipRows)
        if (row.id == controlId) return row.text;
    return nullptr;
}

const char* bookTabToolTip(int tabIndex) {
    // The tab strip holds the texts; the pages ask it rather than keep a second table.
    return CEleTabCtrl::onNeedText(tabIndex);
}
