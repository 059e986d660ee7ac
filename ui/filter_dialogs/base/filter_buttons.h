#pragma once
// The texts of the buttons every filter dialog has, for the templates.

inline constexpr const char* kFilterOkText = "OK";
inline constexpr const char* kFilterCancelText = "ｷｬﾝｾﾙ";
inline constexpr const char* kFilterPreviewText = "ﾌﾟﾚﾋﾞｭｰ(&P)";
inline constexpr const char* kFilterResetText = "初期設定";
