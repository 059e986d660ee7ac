/*
 * Finds the text an exception carries when its thrower gave none. The constructor passes the code
 * and the class's ranges to defaultText, which returns a pointer into a static table, so nothing
 * has to be copied or freed.
 */
#include "imgcore/core/ixerr.h"

#include "imgcore/core/fsio.h"

namespace {

struct Text {
    int code;
    const char* text;
};

constexpr Text kTexts[] = {
    {1000, "メモリが不足しています。"},
    {1001, "プログラムの実行エラーが発生しました。"},
    {1002, "処理が中断されました。"},
    {2000, "ファイルのオープンに失敗しました。"},
    {2001, "ファイルのオープンに失敗しました。\n書き込み禁止になっています。"},
    {2002, "ファイルのオープンに失敗しました。"},
    {2003, "読み込みに失敗しました。"},
    {2004, "書き込みに失敗しました。"},
    {2005, "ディスクの空き容量が足りません。"},
    {2006, "Ｉ／Ｏエラーが発生しました。"},
    {4000, "このファイルは読み込めません。\n未対応のファイルです。"},
    {4001, "このファイルは読み込めません。"},
    {4002, "このファイルは読み込めません。"},
    {4003, "このファイルは壊れている可能性があります。"},
};

constexpr Text kTwainTexts[] = {
    {1000, "メモリが不足しているために、\nＴＷＡＩＮの読み込みに失敗しました。"},
    {1001, "プログラムの実行エラーが発生しました。"},
    {1002, "ＴＷＡＩＮの読み込みを中止しました。"},
    {7000, "ＴＷＡＩＮの読み込みに失敗しました。"},
};

}  // namespace

iXERR::iXERR(int code, const char* text) : iXERR(code, text, RANGE_1000) {}

iXERR::~iXERR() = default;

const char* iXERR::xmsg() const {
    return m_text;
}
int iXERR::xerr() const {
    return m_code;
}

const char* iXERR::defaultText(int code) {
    for (const Text& t : kTexts)
        if (t.code == code) return t.text;
    return nullptr;
}

// The ranges decide per class: code 4003 with a null text gets its words in iIMGIO::Err but stays
// null in a plain iXERR, which asks for 1000-1002 only.
const char* iXERR::defaultText(int code, unsigned ranges) {
    bool inRange = ((ranges & RANGE_1000) && code >= 1000 && code <= 1002) ||
                   ((ranges & RANGE_2000) && code >= 2000 && code <= 2006) ||
                   ((ranges & RANGE_4000) && code >= 4000 && code <= 4003);
    return inRange ? defaultText(code) : nullptr;
}

// Has its own table because 1000 and 1002 are worded differently here than in kTexts.
const char* iXERR::twainText(int code) {
    for (const Text& t : kTwainTexts)
        if (t.code == code) return t.text;
    return nullptr;
}

// Codes outside 2000-2006 keep a null text unless the thrower passes one.
iFSIO::Err::Err(int code, const char* text) : iXERR(code, text, RANGE_2000) {}
iFSIO::Err::~Err() = default;

iFSIO::~iFSIO() = default;
