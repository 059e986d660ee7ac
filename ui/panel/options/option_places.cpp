/*
 * Holds the geometry of the option box: a home rectangle, kind and caption for each control, the
 * separator lines, and the shifts some tools need. The layout is a grid of rows 28 pixels apart,
 * split into a left and a right cell near x 119. Several groups have the same home cell, since
 * most pages show only one of them; where a page shows two, groupOffsetFor or blendModeOffset
 * moves one by whole rows. A control's place is thus its home plus its group's offset, and
 * changing a home rectangle affects every page that shows the group.
 */
#include "ui/panel/options/option_places.h"

#include <algorithm>
#include <array>

namespace options {

namespace {

using G = Group;
using K = ControlKind;

// A caption ends before the value, picture or slider beside or below it (a caption followed by
// its value at x 68 ends at 67), so none lies over another.
constexpr ControlPlace kPlaces[] = {
    {G::Operation, 2501, K::Label, {1, 7, 26, 12}, "操作"},
    {G::Operation, 2502, K::Combo, {30, 3, 85, 20}, ""},
    {G::Condition, 2503, K::Label, {125, 6, 26, 12}, "条件"},
    {G::Condition, 2504, K::Combo, {153, 3, 84, 20}, ""},
    {G::Opacity, 2505, K::Label, {1, 30, 66, 12}, "不透明度"},
    {G::Opacity, 2506, K::Label, {68, 30, 21, 12}, "100"},
    {G::Opacity, 2507, K::Label, {92, 30, 14, 12}, "%"},
    {G::Opacity, 2508, K::Slider, {2, 42, 114, 9}, ""},
    {G::BlendMode, 2509, K::Label, {125, 6, 26, 12}, "合成"},
    {G::BlendMode, 2510, K::Combo, {153, 3, 84, 20}, ""},
    {G::Blur, 2539, K::Label, {1, 30, 66, 12}, "ぼかし"},
    {G::Blur, 2540, K::Label, {68, 30, 21, 12}, "100"},
    {G::Blur, 2541, K::Label, {92, 30, 14, 12}, "%"},
    {G::Blur, 2542, K::Slider, {2, 42, 114, 9}, ""},
    {G::Function, 2543, K::Label, {125, 6, 26, 12}, "機能"},
    {G::Function, 2544, K::Combo, {153, 3, 84, 20}, ""},
    {G::CornerRadius, 2521, K::Label, {1, 58, 66, 12}, "角丸の半径"},
    {G::CornerRadius, 2522, K::Label, {68, 58, 21, 12}, "100"},
    {G::CornerRadius, 2523, K::Label, {92, 58, 32, 12}, "Pixel"},
    {G::CornerRadius, 2524, K::Slider, {2, 70, 114, 9}, ""},
    {G::CornerCount, 2512, K::Label, {1, 58, 35, 12}, "角数"},
    {G::CornerCount, 2513, K::Label, {68, 58, 21, 12}, "100"},
    {G::CornerCount, 2514, K::Label, {92, 58, 30, 12}, "角"},
    {G::CornerCount, 2515, K::Slider, {2, 70, 114, 9}, ""},
    {G::FixedSize, 2516, K::Picture, {124, 61, 16, 16}, "", 2516},
    {G::FixedSize, 2517, K::Edit, {142, 60, 37, 18}, ""},
    {G::FixedSize, 2518, K::Picture, {182, 61, 16, 16}, "", 2518},
    {G::FixedSize, 2519, K::Edit, {200, 60, 37, 18}, ""},
    {G::Divisions, 2555, K::Label, {125, 6, 50, 12}, "分割数"},
    {G::Divisions, 2556, K::Edit, {195, 4, 26, 18}, ""},
    {G::Divisions, 2557, K::Spin, {221, 2, 16, 21}, ""},
    {G::SizeJitter, 2558, K::Label, {1, 35, 60, 12}, "ｻｲｽﾞ揺らぎ"},
    {G::SizeJitter, 2559, K::Combo, {67, 31, 47, 20}, ""},
    {G::PositionJitter, 2560, K::Label, {125, 35, 60, 12}, "位置揺らぎ"},
    {G::PositionJitter, 2561, K::Combo, {190, 31, 47, 20}, ""},
    {G::StartScale, 2562, K::Label, {1, 64, 50, 12}, "開始倍率"},
    {G::StartScale, 2563, K::Edit, {67, 60, 29, 18}, ""},
    {G::EndScale, 2564, K::Label, {125, 64, 50, 12}, "終了倍率"},
    {G::EndScale, 2565, K::Edit, {190, 60, 29, 18}, ""},
    {G::StartOpacity, 2566, K::Label, {1, 88, 72, 12}, "開始不透明度"},
    {G::StartOpacity, 2567, K::Label, {78, 88, 21, 12}, "100"},
    {G::StartOpacity, 2568, K::Label, {102, 88, 14, 12}, "%"},
    {G::StartOpacity, 2569, K::Slider, {2, 100, 114, 9}, ""},
    {G::EndOpacity, 2570, K::Label, {126, 88, 72, 12}, "終了不透明度"},
    {G::EndOpacity, 2571, K::Label, {203, 88, 21, 12}, "100"},
    {G::EndOpacity, 2572, K::Label, {227, 88, 14, 12}, "%"},
    {G::EndOpacity, 2573, K::Slider, {127, 100, 114, 9}, ""},
    {G::Size, 2526, K::Label, {123, 30, 35, 12}, "大きさ"},
    {G::Size, 2527, K::Label, {188, 30, 21, 12}, "100"},
    {G::Size, 2528, K::Label, {211, 30, 32, 12}, "Pixel"},
    {G::Size, 2529, K::Slider, {123, 42, 114, 9}, ""},
    {G::Tolerance, 2531, K::Label, {1, 31, 45, 11}, "許容量"},
    {G::Tolerance, 2534, K::Slider, {2, 42, 190, 9}, ""},
    {G::Tolerance, 2535, K::Edit, {196, 32, 40, 18}, ""},
    {G::Antialias, 2536, K::Label, {1, 91, 60, 12}, "ｱﾝﾁｴｲﾘｱｽ"},
    {G::Antialias, 2537, K::Edit, {75, 89, 23, 18}, ""},
    {G::Antialias, 2538, K::Spin, {99, 87, 16, 21}, ""},
    {G::Strength, 2546, K::Label, {123, 30, 35, 12}, "強さ"},
    {G::Strength, 2547, K::Label, {188, 30, 21, 12}, "100"},
    {G::Strength, 2549, K::Slider, {123, 42, 114, 9}, ""},
    {G::Brightness, 2551, K::Label, {123, 30, 35, 12}, "明るさ"},
    {G::Brightness, 2552, K::Label, {188, 30, 30, 12}, "100"},
    {G::Brightness, 2554, K::Slider, {123, 42, 114, 9}, ""},
    {G::PathSubTool, 2637, K::SubTool, {3, 2, 22, 22}, "", 2628},
    {G::PathSubTool, 2638, K::SubTool, {26, 2, 22, 22}, "", 2629},
    {G::PathSubTool, 2639, K::SubTool, {61, 2, 22, 22}, "", 2630},
    {G::PathSubTool, 2640, K::SubTool, {84, 2, 22, 22}, "", 2631},
    {G::PathSubTool, 2641, K::SubTool, {107, 2, 22, 22}, "", 2632},
    {G::PathSubTool, 2642, K::SubTool, {130, 2, 22, 22}, "", 2633},
    {G::PathSubTool, 2643, K::SubTool, {153, 2, 22, 22}, "", 2634},
    {G::PathSubTool, 2644, K::SubTool, {188, 2, 22, 22}, "", 2635},
    {G::PathSubTool, 2645, K::SubTool, {211, 2, 22, 22}, "", 2636},
    {G::PathSubTool, 2647, K::Command, {3, 32, 115, 22}, "選択範囲に変換"},
    {G::PathSubTool, 2650, K::Command, {123, 32, 115, 22}, "パスを連結"},
    {G::PathSubTool, 2648, K::Command, {3, 57, 115, 22}, "パスを塗りつぶす"},
    {G::PathSubTool, 2646, K::Command, {123, 57, 115, 22}, "パスをなぞる"},
    {G::Duplicate, 2783, K::PictureCheck, {123, 34, 68, 17}, "重複許可"},
    {G::Noise, 2785, K::PictureCheck, {193, 34, 44, 16}, "ﾉｲｽﾞ"},
    {G::Texture, 2482, K::Label, {1, 62, 26, 12}, "質感"},
    {G::Texture, 2483, K::Combo, {30, 59, 85, 20}, ""},
    {G::Touch, 2670, K::Label, {1, 91, 26, 12}, "ﾀｯﾁ"},
    {G::Touch, 2671, K::Combo, {30, 88, 85, 20}, ""},
    {G::Fade, 2788, K::PictureCheck, {123, 61, 52, 16}, "ﾌｪｰﾄﾞ"},
    {G::Fade, 2485, K::Edit, {182, 60, 36, 19}, ""},
    {G::Fade, 2487, K::Spin, {220, 59, 16, 21}, ""},
    {G::Transparent, 2476, K::Picture, {123, 90, 23, 16}, "", 2476},
    {G::Transparent, 2791, K::PictureCheck, {150, 90, 44, 16}, "透明"},
    {G::Shrink, 2795, K::PictureCheck, {197, 90, 44, 16}, "縮小"},
    {G::MoveToClick, 2870, K::CheckBox, {3, 6, 170, 16}, "ｸﾘｯｸした位置を中心に移動"},
    {G::Step, 2575, K::Label, {3, 7, 36, 12}, "ｽﾃｯﾌﾟ"},
    {G::Step, 2574, K::Combo, {40, 3, 60, 20}, ""},
    {G::Range, 2578, K::Label, {3, 7, 30, 12}, "範囲"},
    {G::Range, 2577, K::Combo, {33, 3, 86, 20}, ""},
    {G::RangeStart, 2579, K::Label, {3, 34, 53, 12}, "任意範囲"},
    {G::RangeStart, 2657, K::Picture, {60, 33, 16, 16}, "", 2516},
    {G::RangeStart, 2580, K::Edit, {78, 32, 33, 18}, ""},
    {G::RangeStart, 2582, K::Spin, {113, 31, 16, 21}, ""},
    {G::RangeEnd, 2658, K::Picture, {140, 33, 16, 16}, "", 2518},
    {G::RangeEnd, 2581, K::Edit, {158, 32, 33, 18}, ""},
    {G::RangeEnd, 2583, K::Spin, {193, 31, 16, 21}, ""},
    {G::ColorTolerance, 2932, K::Label, {2, 32, 114, 20}, "左ﾎﾞﾀﾝの機能"},
    {G::ColorTolerance, 2477, K::Label, {1, 59, 72, 12}, "色域の許容量"},
    {G::ColorTolerance, 2545, K::Label, {78, 59, 21, 12}, "100"},
    {G::ColorTolerance, 2479, K::Slider, {2, 71, 114, 9}, ""},
    {G::ToneTolerance, 2933, K::Label, {124, 32, 114, 20}, "右ﾎﾞﾀﾝの機能"},
    {G::ToneTolerance, 2533, K::Label, {123, 59, 72, 12}, "階調の許容量"},
    {G::ToneTolerance, 2480, K::Label, {200, 59, 21, 12}, "100"},
    {G::ToneTolerance, 2481, K::Slider, {125, 71, 114, 9}, ""},
    {G::Feather, 2585, K::Label, {1, 87, 72, 12}, "境界をぼかす"},
    {G::Feather, 2584, K::Label, {78, 87, 21, 12}, "100"},
    {G::Feather, 2672, K::Slider, {2, 99, 114, 9}, ""},
    {G::TextPathSubTool, 2652, K::SubTool, {3, 2, 22, 22}, "", 2741},
    {G::TextPathSubTool, 2653, K::SubTool, {26, 2, 22, 22}, "", 2742},
    {G::TextPathSubTool, 2654, K::SubTool, {61, 2, 22, 22}, "", 2743},
    {G::TextPathSubTool, 2655, K::SubTool, {96, 2, 22, 22}, "", 2744},
    {G::TextPathSubTool, 2656, K::Command, {131, 2, 107, 22}, "文字を再編集"},
    {G::FilterSubTool, 2660, K::SubTool, {3, 2, 22, 22}, "", 2761},
    {G::FilterSubTool, 2662, K::SubTool, {26, 2, 22, 22}, "", 2763},
    {G::FilterSubTool, 2661, K::SubTool, {49, 2, 22, 22}, "", 2762},
    {G::FilterSubTool, 2663, K::SubTool, {72, 2, 22, 22}, "", 2764},
    {G::FilterSubTool, 2664, K::SubTool, {95, 2, 22, 22}, "", 2765},
    {G::Length, 2488, K::Label, {1, 6, 26, 12}, "長さ"},
    {G::Length, 2489, K::Combo, {30, 3, 85, 20}, ""},
    {G::RangeExtension, 2673, K::Label, {121, 91, 60, 12}, "範囲の拡張"},
    {G::RangeExtension, 2674, K::Edit, {195, 89, 23, 18}, ""},
    {G::RangeExtension, 2492, K::Spin, {219, 87, 16, 21}, ""},
};

// The entries stand in the order of kSeparatorIds, so entry i belongs to flag i of a page row;
// keep both lists in step. The first three are the horizontal lines under rows one to three, at y
// 26, 54 and 82. The next four divide the cells of rows one to four at x 119. The last, 2038, is a
// single tall divider from y 31 to 104 and takes the place of the row dividers 2037, 2050 and 2051
// on the page that uses it.
constexpr SeparatorPlace kSeparators[] = {
    {2033, {2, 26, 237, 2}},  {2034, {2, 54, 237, 2}},  {2035, {2, 82, 237, 2}},
    {2036, {119, 3, 2, 20}},  {2037, {119, 31, 2, 20}}, {2050, {119, 59, 2, 20}},
    {2051, {119, 87, 2, 20}}, {2038, {119, 31, 2, 74}},
};

bool isOneOf(int32_t id, std::initializer_list<int32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// The span refers to a constant table, so it stays valid for the whole run. The bitmap number of a
// sub-tool button is the id of its sub-tool, and the buttons need not stand in id order: control
// 2661 is third in the filter row, at x 49, and draws 2762.
std::span<const ControlPlace> controlPlaces() {
    return kPlaces;
}

// Searches by control id, which is unique in the table, and not by bitmap: 2637 finds the first
// path button, while its sub-tool id 2628 gives null. Separator ids are not found here either;
// they are in separatorPlaces.
const ControlPlace* findControlPlace(int32_t id) {
    for (const ControlPlace& place : kPlaces) {
        if (place.id == id) return &place;
    }
    return nullptr;
}

std::span<const SeparatorPlace> separatorPlaces() {
    return kSeparators;
}

// Tells how far a group moves from its home on the page of toolId. A zero offset means the group
// stands at home for this tool; no value means that this function places no such group at all. The
// ids compared are page keys, as pageKeyFor gives them: 2616 shifts the opacity group, but the
// path sub-tool id 2630 would leave it at home.
std::optional<QPoint> groupOffsetFor(Group group, int32_t toolId) {
    const QPoint home(0, 0);
    switch (group) {
        case G::Condition:
            // These pages also show the blend mode or function group, whose home is the same right
            // cell of row one, so the condition moves down a row: its combo goes from y 3 to 31,
            // beside opacity or blur.
            if (isOneOf(toolId, {2490, 2491, 2587, 2588, 2591, 2594, 2597, 2598, 2602})) {
                return QPoint(0, 28);
            }
            // Row two is filled across by the tolerance group on this page, so the condition goes
            // to row three, with its combo at y 59, beside the blur group moved there below.
            if (toolId == 2590) return QPoint(0, 56);
            return home;
        case G::Opacity:
            // Neither page has an operation group, so row one's left cell is free and opacity
            // moves up into it: its label goes from y 30 to 2, its slider from 42 to 14.
            if (toolId == 2592 || toolId == 2607) return QPoint(0, -28);
            // The path page fills its upper part with sub-tool and command buttons down to y 79;
            // opacity goes below them, its label at y 86.
            if (toolId == kPathTool) return QPoint(0, 56);
            return home;
        case G::Blur:
            // Makes room for the tolerance slider, which keeps its home in row two on this page.
            return toolId == 2590 ? QPoint(0, 28) : home;
        case G::Tolerance:
            // On page 2602 opacity and the moved condition take row two, so tolerance drops to row
            // three, its slider at y 70.
            return toolId == 2602 ? QPoint(0, 28) : home;
        case G::Antialias:
            // Page 2586 has nothing in row three, so this group and the range extension close the
            // gap together, their edits moving from y 89 to 61.
            if (toolId == 2586) return QPoint(0, -28);
            // The one sideways move: the feather group holds the left cell of the bottom row, so
            // the antialias label goes from x 1 to 123 and its edit from 75 to 197.
            if (toolId == kAutoMask) return QPoint(122, 0);
            return home;
        case G::RangeExtension:
            return toolId == 2586 ? QPoint(0, -28) : home;
        // The brush pages show these six at home. Page 2607 moves them up a row along with its
        // opacity, so the block keeps its spacing: the texture combo goes from y 59 to 31 and the
        // touch combo from 88 to 60.
        case G::Noise:
        case G::Texture:
        case G::Touch:
        case G::Fade:
        case G::Transparent:
        case G::Shrink:
            return toolId == 2607 ? QPoint(0, -28) : home;
        default:
            // Blend mode ends here too, although it does move on the path page; its shift comes
            // from blendModeOffset.
            return std::nullopt;
    }
}

// A full rectangle rather than an offset, because the width changes. The auto mask's two long
// texts need it, and its page has no other group in the right cell of row one. The ordinary
// rectangle repeats the home of control 2502, so change both together.
QRect operationComboRect(int32_t toolId) {
    return toolId == kAutoMask ? QRect(30, 3, 206, 20) : QRect(30, 3, 85, 20);
}

// Three rows down puts the combo at y 87, in the right cell beside the opacity group that
// groupOffsetFor moves by 56 on the same page.
QPoint blendModeOffset(int32_t toolId) {
    return toolId == kPathTool ? QPoint(0, 84) : QPoint(0, 0);
}

}  // namespace options
