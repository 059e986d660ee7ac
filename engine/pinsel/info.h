#pragma once
// Status readouts: small records the tools hand to the engine, shown by the status bar. A new
// readout takes the place of the one of its own sort (any colour readout of any other colour).

#include <cstdint>

namespace JQ::Pinsel {

class Info {
  public:
    uint8_t changed = 1;  // cleared by the status bar after drawing a readout that stands still

    virtual ~Info() = default;
    virtual int32_t kind() const = 0;
    virtual bool replaces(int32_t other) const { return other == kind(); }
    // UTF-8 label, or null.
    virtual const char* label() const { return nullptr; }
};

// A free place in the readout list; any readout takes it.
class InfoEmpty final : public Info {
  public:
    int32_t kind() const override { return -1; }
    bool replaces(int32_t) const override { return true; }
};

class InfoColorBase : public Info {
  public:
    bool replaces(int32_t other) const override { return other >= 1 && other <= 3; }
};

class InfoRGB final : public InfoColorBase {
  public:
    uint16_t red, green, blue, alpha = 0xFFFF;
    InfoRGB(uint16_t r, uint16_t g, uint16_t b) : red(r), green(g), blue(b) {}
    int32_t kind() const override { return 1; }
    const char* label() const override { return "RGB色"; }
};

class InfoCMYK final : public InfoColorBase {
  public:
    uint16_t cyan, magenta, yellow, black, alpha = 0xFFFF;
    InfoCMYK(uint16_t c, uint16_t m, uint16_t y, uint16_t k)
        : cyan(c), magenta(m), yellow(y), black(k) {}
    int32_t kind() const override { return 2; }
    const char* label() const override { return "CMYK色"; }
};

class InfoGray final : public InfoColorBase {
  public:
    uint16_t gray;
    explicit InfoGray(uint16_t g) : gray(g) {}
    int32_t kind() const override { return 3; }
    const char* label() const override { return "階調"; }
};

// Readouts of two floats: the point kinds and the sizes, distances, rates and moves.
class InfoPoint : public Info {
  public:
    float x, y;
    InfoPoint(float px, float py) : x(px), y(py) {}
    int32_t kind() const override { return 4; }
    const char* label() const override { return "座標"; }
};

#define LUMICRAFT_INFO_PAIR(Name, Kind, Label)               \
    class Name final : public InfoPoint {                    \
      public:                                                \
        using InfoPoint::InfoPoint;                          \
        int32_t kind() const override { return Kind; }       \
        const char* label() const override { return Label; } \
    };
LUMICRAFT_INFO_PAIR(InfoPoint1, 5, "始点")
LUMICRAFT_INFO_PAIR(InfoPoint2, 6, "終点")
LUMICRAFT_INFO_PAIR(InfoDist, 7, "距離")
LUMICRAFT_INFO_PAIR(InfoSize, 8, "ｻｲｽﾞ")
LUMICRAFT_INFO_PAIR(InfoSizeSrc, 9, "元ｻｲｽﾞ")
LUMICRAFT_INFO_PAIR(InfoSizeDst, 10, "現ｻｲｽﾞ")
LUMICRAFT_INFO_PAIR(InfoRate, 11, "倍率")
LUMICRAFT_INFO_PAIR(InfoMove, 13, "移動量")
#undef LUMICRAFT_INFO_PAIR

// Readouts of one float.
class InfoValue : public Info {
  public:
    float value;
    explicit InfoValue(float v) : value(v) {}
};

#define LUMICRAFT_INFO_ONE(Name, Kind, Label)                \
    class Name final : public InfoValue {                    \
      public:                                                \
        using InfoValue::InfoValue;                          \
        int32_t kind() const override { return Kind; }       \
        const char* label() const override { return Label; } \
    };
LUMICRAFT_INFO_ONE(InfoDegree, 12, "角度")
LUMICRAFT_INFO_ONE(InfoLength, 14, "長さ")
LUMICRAFT_INFO_ONE(InfoR, 15, "半径")
#undef LUMICRAFT_INFO_ONE

}  // namespace JQ::Pinsel
