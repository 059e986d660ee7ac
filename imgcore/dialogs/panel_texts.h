#pragma once
// The texts the generic panels show about a file or the image to be saved (UTF-8).
#include <cstdint>
#include <ctime>
#include <string>

#include "imgcore/core/pixel_types.h"

// "1,954KB" above 999,999 bytes (rounded up to whole kilobytes), else "999,999ﾊﾞｲﾄ".
std::string fileSizeText(int64_t bytes);
// The colour count or kind of a file's image ("ﾌﾙｶﾗｰ 24ﾋﾞｯﾄ", " 256", ...).
std::string previewColourText(const PixInfo_t& p);
// The date "2024/01/05" and time "9：05：07" of a file time; false when it does not convert.
bool fileTimeTexts(int32_t unixTime, std::string& date, std::string& time);

// The kind of an image to be saved and the bits per pixel its size is reckoned with;
// false for a description no row fits (the texts then are placeholders).
bool docFormat(const PixInfo_t& p, std::string& text, int& bitsPerPixel);
