/*
 * Turns file sizes, times and pixel descriptions into the short texts the panels show. The two
 * functions that name a colour kind try their cases in order and the first match wins, so RGB of
 * 16 bits or fewer per pixel must be tested ahead of RGB by sample size. When nothing matches,
 * previewColourText() falls back to a colour count, while docFormat() returns false and leaves its
 * outputs as they were.
 */
#include "imgcore/dialogs/panel_texts.h"

#include <cstdio>

#include "imgcore/core/string_list.h"

namespace {

std::string commaText(int64_t v) {
    char buf[32];
    // Larger values are held at 2147483647, since the cast to int could not carry them.
    _tcscomma(static_cast<int>(std::min<int64_t>(v, 0x7FFFFFFF)), buf);
    return buf;
}

std::string printed(const char* format, long long v) {
    // The format must take exactly one long long, as %lld does.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

std::string fileSizeText(int64_t bytes) {
    // Adding 1023 rounds up: 1000000 bytes become 977KB, not 976KB.
    if (bytes > 999999) return commaText((bytes + 1023) / 1024) + "KB";
    return commaText(bytes) + "ﾊﾞｲﾄ";
}

std::string previewColourText(const PixInfo_t& p) {
    const int m = p.model, bpp = p.bitsPerPixel, s = p.bitsPerSample;
    if (m == PIXMODEL_MONO) return "ﾓﾉｸﾛ";
    if (m == PIXMODEL_RGB && bpp <= 16) return "ﾊｲｶﾗｰ";
    // Four bits a sample give 16 levels. The max() keeps a negative count from being used as a
    // shift, which is undefined.
    if (m == PIXMODEL_GREY && s <= 8) return printed("ｸﾞﾚｰ %lld階調", 1LL << std::max(0, s));
    if (m == PIXMODEL_GREY && s == 16) return "ｸﾞﾚｰ 65536階調";
    if (m == PIXMODEL_INDEXED && s <= 8) return printed(" %lld", 1LL << std::max(0, s));
    if (m == PIXMODEL_RGB && s == 8) return "ﾌﾙｶﾗｰ 24ﾋﾞｯﾄ";
    if (m == PIXMODEL_RGB && s == 16) return "ﾌﾙｶﾗｰ 48ﾋﾞｯﾄ";
    if (m == PIXMODEL_CMYK && s == 8) return "CMYK 32ﾋﾞｯﾄ";
    if (m == PIXMODEL_CMYK && s == 16) return "CMYK 64ﾋﾞｯﾄ";
    // A depth of 12 gives 4096 colours; depths above 31 or below 0 are shown as the 24-bit count.
    const int64_t colours = bpp > 31 || bpp < 0 ? 16777216 : (int64_t{1} << bpp);
    return commaText(colours);
}

bool fileTimeTexts(int32_t unixTime, std::string& date, std::string& time) {
    const std::time_t t = unixTime;
    std::tm tm{};
    // The texts are in local time, and a failed conversion leaves both strings untouched.
    if (!localtime_r(&t, &tm)) return false;
    char buf[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024/01.
    std::snprintf(buf, sizeof buf, "%d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    date = buf;
    std::snprintf(buf, sizeof buf, "%d：%02d：%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    time = buf;
    return true;
}

bool docFormat(const PixInfo_t& p, std::string& text, int& bits) {
    const int m = p.model, s = p.bitsPerSample;
    struct Row {
        bool match;
        const char* text;
        int bits;
    } const rows[] = {
        {m == PIXMODEL_MONO, "ﾓﾉｸﾛ", 1},
        {m == PIXMODEL_RGB && p.bitsPerPixel <= 16, "ﾊｲｶﾗｰ", 16},
        {m == PIXMODEL_GREY && s <= 8, "ｸﾞﾚｰ 8ﾋﾞｯﾄ", 8},
        {m == PIXMODEL_GREY && s == 16, "ｸﾞﾚｰ 16ﾋﾞｯﾄ", 16},
        {m == PIXMODEL_INDEXED && s <= 8, "ｲﾝﾃﾞｯｸｽｶﾗｰ", 8},
        {m == PIXMODEL_RGB && s == 8, "RGB 24ﾋﾞｯﾄ", 24},
        {m == PIXMODEL_RGB && s == 16, "RGB 48ﾋﾞｯﾄ", 48},
        {m == PIXMODEL_CMYK && s == 8, "CMYK 32ﾋﾞｯﾄ", 32},
        {m == PIXMODEL_CMYK && s == 16, "CMYK 64ﾋﾞｯﾄ", 64},
    };
    // Shallower grey and indexed images are reckoned at 8 bits: grey with 4 bits a sample yields
    // 8, not 4.
    for (const Row& r : rows) {
        if (!r.match) continue;
        text = r.text;
        bits = r.bits;
        return true;
    }
    return false;
}
