/*
 * Holds the option box's combo texts and the arithmetic between stored values and what the
 * controls show. The item functions choose a static text array by tool id and hand it out as a
 * span, so nothing is copied and an item's index is its place in the array. The conversions keep
 * no state, and those that shift or index by their argument clamp it first. Sub-tool names come
 * from arrays indexed by the distance from the family's first id.
 */
#include "ui/panel/options/option_items.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace options {

namespace {

constexpr const char* kDiagonal[] = {"対角線指定", "中心指定"};
constexpr const char* kClicks[] = {"ｸﾘｯｸ", "ﾄﾞﾗｯｸﾞ", "ｸﾘｯｸ+ﾄﾞﾗｯｸﾞ"};
constexpr const char* kClickDrag[] = {"ｸﾘｯｸ", "ﾄﾞﾗｯｸﾞ"};
constexpr const char* kArcs[] = {"連続しない", "連続する"};
constexpr const char* kPenLines[] = {"任意", "水平", "垂直"};
constexpr const char* kEraserShapes[] = {"ﾌﾞﾗｼ", "四角形", "楕円", "ﾎﾟﾘｺﾞﾝ"};
constexpr const char* kHoseOrders[] = {"標準",  "分割",  "上→下", "下→上",
                                       "左→右", "右→左", "放射状"};
constexpr const char* kAutoMaskModes[] = {"標準･評価する､Shift･評価しない",
                                          "標準･評価しない､Shift･評価する"};

constexpr const char* kShapeConditions[] = {"任意", "正形", "x固定", "y固定", "xy固定"};
constexpr const char* kLineConditions[] = {"任意", "45度", "x固定", "y固定", "xy固定"};
constexpr const char* kPolygonConditions[] = {"閉じる", "開く"};
constexpr const char* kLassoConditions[] = {"輪郭抽出", "指定色を除く"};
constexpr const char* kPaintConditions[] = {"描画色", "背景色", "透明"};
constexpr const char* kEraserConditions[] = {"背景色", "透明色"};
constexpr const char* kSmudgeConditions[] = {"色なし", "色1", "色2", "背景色"};

constexpr const char* kBlendModes[] = {
    "通常",    "乗算",   "反転乗算",   "加算",         "減算", "ｽｸﾘｰﾝ", "ｵｰﾊﾞｰﾚｲ",    "ｿﾌﾄﾗｲﾄ",
    "ﾊｰﾄﾞﾗｲﾄ", "覆焼き", "暗いところ", "明るいところ", "色相", "彩度",  "色相と彩度", "輝度"};
constexpr const char* kFunctions[] = {"標準", "追加", "削除"};
constexpr const char* kJitters[] = {"なし", "小", "中", "大"};
constexpr const char* kSteps[] = {"0.5", "1", "2", "3", "4"};
// The last text must stay at index 5, which kRangeFreeItem names and clampRange allows as its
// upper end.
constexpr const char* kRanges[] = {"1x1", "2x2", "3x3", "4x4", "5x5", "任意"};
constexpr const char* kLengths[] = {"1", "2", "3"};

bool among(int32_t id, std::initializer_list<int32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The id lists do not overlap, so the order of the tests does not matter. A tool may have items
// here and in conditionItems: 2602 gets click or drag here and the three paint colours there.
ItemList operationItems(int32_t toolId) {
    if (among(toolId, {2490, 2587, 2588, 2591, 2594, 2597, 2598})) return kDiagonal;
    if (among(toolId, {2491, 2589, 2590, 2599})) return kClicks;
    if (among(toolId, {2586, 2602})) return kClickDrag;
    if (toolId == 2593) return kArcs;
    if (among(toolId, {2600, 2601, 2620})) return kPenLines;
    if (toolId == 2603) return kEraserShapes;
    if (toolId == 2612) return kHoseOrders;
    if (toolId == 2659) return kAutoMaskModes;
    return {};
}

ItemList conditionItems(int32_t toolId) {
    if (among(toolId, {2490, 2587, 2588, 2594, 2597, 2598})) return kShapeConditions;
    if (toolId == 2591) return kLineConditions;
    if (toolId == 2491) return kPolygonConditions;
    if (toolId == 2590) return kLassoConditions;
    if (toolId == 2602) return kPaintConditions;
    if (toolId == 2603) return kEraserConditions;
    if (toolId == 2605) return kSmudgeConditions;
    return {};
}

ItemList blendModeItems() {
    return kBlendModes;
}
ItemList functionItems() {
    return kFunctions;
}
ItemList jitterItems() {
    return kJitters;
}
ItemList stepItems() {
    return kSteps;
}
ItemList rangeItems() {
    return kRanges;
}
ItemList lengthItems() {
    return kLengths;
}

int32_t percentShown(int32_t value) {
    // The product is taken in 64 bits so that a large value cannot overflow. Division truncates:
    // 65535 gives 100, 32768 gives 50 and 32767 gives 49.
    return static_cast<int32_t>(static_cast<int64_t>(value) * 100 / 65535);
}

int32_t by256Shown(int32_t value) {
    return value / 256;
}

// A count of 5 is held as 3, and cornerCountOfSlider(3) gives 5 back. The round trip holds for 0
// and for counts from 3 up.
int32_t cornerCountSlider(int32_t count) {
    return count > 2 ? count - 2 : count;
}

int32_t cornerCountOfSlider(int32_t slider) {
    return slider == 0 ? 0 : slider + 2;
}

int32_t sizePixels(int32_t slider) {
    // The clamp keeps the shift in range: slider 3 gives 2 << 3 = 16, and 9 is held to 4 and gives
    // 32.
    return 2 << std::clamp(slider, 0, 4);
}

int32_t clampSize(int32_t value) {
    return std::clamp(value, 0, 4);
}

// The thresholds must agree with lengthOfItem, so that each item's own value leads back to that
// item: 0xA000 to 0, 0xF000 to 1, 0xFF00 to 2. A value in between, such as 50000, shows as item 1,
// whose own value is 61440.
int32_t lengthItemOf(int32_t value) {
    if (value <= 0xA000) return 0;
    if (value < 0xFF00) return 1;
    return 2;
}

int32_t lengthOfItem(int32_t item) {
    constexpr int32_t kLengthValues[] = {0xA000, 0xF000, 0xFF00};
    return kLengthValues[std::clamp(item, 0, 2)];
}

int32_t clampStep(int32_t index) {
    return std::clamp(index, 0, 4);
}
int32_t clampRange(int32_t index) {
    return std::clamp(index, 0, 5);
}
int32_t clampRangeSide(int32_t value) {
    return std::clamp(value, 1, 5);
}

int32_t typedValue(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    // The sign is consumed whether it is plus or minus, but only minus sets the flag. A digit must
    // follow directly, so "- 5" gives 0.
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    int64_t v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        // Holding the sum at 2^32 on each digit keeps any length of input from overflowing 64
        // bits, and the cap is still beyond both int32 ends, so the final clamp saturates
        // correctly. "12px" stops at the p and gives 12.
        v = std::min<int64_t>(v * 10 + (*p - '0'), int64_t{1} << 32);
    }
    if (negative) v = -v;
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace options

namespace options {

const char* subToolName(int32_t id) {
    static constexpr const char* kPathNames[] = {
        "ﾊﾟｽﾂｰﾙ：ﾀﾞｲﾚｸﾄ選択ﾂｰﾙ", "ﾊﾟｽﾂｰﾙ：ﾊﾟｽ選択ﾂｰﾙ",  "ﾊﾟｽﾂｰﾙ：四角形ﾂｰﾙ",
        "ﾊﾟｽﾂｰﾙ：楕円ﾂｰﾙ",       "ﾊﾟｽﾂｰﾙ：ﾊﾟｽﾍﾟﾝﾂｰﾙ",   "ﾊﾟｽﾂｰﾙ：ｱﾝｶｰﾎﾟｲﾝﾄ追加ﾂｰﾙ",
        "ﾊﾟｽﾂｰﾙ：削除ﾂｰﾙ",       "ﾊﾟｽﾂｰﾙ：切り替えﾂｰﾙ", "ﾊﾟｽﾂｰﾙ：ｶｯﾀｰﾂｰﾙ"};
    static constexpr const char* kTextNames[] = {"ﾊﾟｽ文字：ﾀﾞｲﾚｸﾄ選択ﾂｰﾙ", "ﾊﾟｽ文字：ﾊﾟｽ選択ﾂｰﾙ",
                                                 "ﾊﾟｽ文字：新規ﾊﾟｽ文字ﾂｰﾙ", "ﾊﾟｽ文字：切り替えﾂｰﾙ"};
    static constexpr const char* kFilterNames[] = {
        "ﾌｨﾙﾀﾍﾟﾝ：水滴", "ﾌｨﾙﾀﾍﾟﾝ：照度", "ﾌｨﾙﾀﾍﾟﾝ：ｼｬｰﾌﾟ", "ﾌｨﾙﾀﾍﾟﾝ：ﾓﾉｸﾛ", "ﾌｨﾙﾀﾍﾟﾝ：ﾓｻﾞｲｸ"};
    // Each range test guards the index below it, so the arrays must have as many names as their
    // ranges have ids: 9, 4 and 5. Id 2633 takes kPathNames[5].
    if (isPathSubTool(id)) return kPathNames[id - 2628];
    if (isPathTextSubTool(id)) return kTextNames[id - 2741];
    if (isFilterPen(id)) return kFilterNames[id - 2761];
    return nullptr;
}

}  // namespace options
