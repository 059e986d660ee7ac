#pragma once
// The option box's groups (a name label with its value controls, shown and hidden together) in
// the order every per-group table and loop uses, and its separator lines.

#include <array>
#include <cstdint>

namespace options {

enum class Group : int32_t {
    Operation,
    Condition,
    Opacity,
    BlendMode,
    Blur,
    Function,
    CornerRadius,
    CornerCount,
    FixedSize,
    Divisions,
    SizeJitter,
    PositionJitter,
    StartScale,
    EndScale,
    StartOpacity,
    EndOpacity,
    Size,
    Tolerance,
    Antialias,
    Strength,
    Brightness,
    PathSubTool,
    Duplicate,
    Noise,
    Texture,
    Touch,
    Fade,
    Transparent,
    Shrink,
    MoveToClick,
    Step,
    Range,
    RangeStart,
    RangeEnd,
    ColorTolerance,
    ToneTolerance,
    Feather,
    TextPathSubTool,
    FilterSubTool,
    Length,
    RangeExtension,
};

inline constexpr int kGroupCount = 41;
inline constexpr int kSeparatorCount = 8;
// In the order of a page row's separator flags.
inline constexpr std::array<int32_t, kSeparatorCount> kSeparatorIds = {2033, 2034, 2035, 2036,
                                                                       2037, 2050, 2051, 2038};

// Tool ids the box treats specially.
inline constexpr int32_t kPathTool = 2616;
inline constexpr int32_t kPathTextTool = 2740;
inline constexpr int32_t kFilterPens = 2760;
inline constexpr int32_t kImageText = 2604;
inline constexpr int32_t kAutoMask = 2659;
inline constexpr int32_t kWaterDrop = 2761;
inline constexpr int32_t kSharpen = 2763;
inline constexpr int32_t kBrushTool = 2600;

inline bool isPathSubTool(int32_t id) {
    return id >= 2628 && id <= 2636;
}
inline bool isPathTextSubTool(int32_t id) {
    return id >= 2741 && id <= 2744;
}
inline bool isFilterPen(int32_t id) {
    return id >= 2761 && id <= 2765;
}

}  // namespace options
