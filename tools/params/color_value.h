#pragma once
// One colour held in RGB, HSV and CMYK at once. The model last set is authoritative; the other
// models' fields are caches recomputed on every read (no validity flag). A plain 44-byte value
// stored field by field in the colour and tone records, so its layout is a file format.

#include <cstdint>

namespace JQ {
class ARCBase;
}

namespace JQ {

class ColorSpec {
  public:
    // Authoritative model codes, stored in the record.
    enum Model : int32_t { modelRgb = 0, modelHsv = 1, modelCmyk = 2 };
    static constexpr int32_t kStoredSize = 44;

    int32_t model = modelRgb;
    int32_t redValue = 0;  // channels 0 .. 65535, -1 not computed
    int32_t greenValue = 0;
    int32_t blueValue = 0;
    float hueValue = -1.0f;  // degrees; saturation and brightness in percent; -1 not computed
    float saturationValue = -1.0f;
    float brightnessValue = -1.0f;
    int32_t cyanValue = -1;  // inks 0 .. 65535, -1 not computed
    int32_t magentaValue = -1;
    int32_t yellowValue = -1;
    int32_t blackValue = -1;

    // Stores the channels unclamped and marks HSV and CMYK not computed.
    void setRGB(int32_t red, int32_t green, int32_t blue);
    // Stores the inks unclamped and marks RGB and HSV not computed.
    void setCMYK(int32_t cyan, int32_t magenta, int32_t yellow, int32_t black);

    // Each getter recomputes its model first when another one is authoritative.
    int32_t red();
    int32_t green();
    int32_t blue();
    float hue();
    float saturation();
    float brightness();
    int32_t cyan();
    int32_t magenta();
    int32_t yellow();
    int32_t black();

    // Each setter brings its model's other fields up to date, then makes that model current.
    void setRed(int32_t v);
    void setGreen(int32_t v);
    void setBlue(int32_t v);
    void setHue(float v);
    void setSaturation(float v);
    void setBrightness(float v);
    void setCyan(int32_t v);
    void setMagenta(int32_t v);
    void setYellow(int32_t v);
    void setBlack(int32_t v);

    // Fill one model's fields from the authoritative one; the model never changes.
    void computeRGB();
    void computeHSV();
    void computeCMYK();

    // Same authoritative model and the same components of it; caches take no part.
    bool equals(const ColorSpec& other) const;

    // The 44 bytes, markers and caches as they stand.
    void save(ARCBase& arc) const;
    // Reads 44 bytes; throws 100005 on a short archive and leaves this value as it was.
    void load(ARCBase& arc);

  private:
    // The HSV-to-RGB rule into the RGB fields.
    void rgbFromHsv();
};

}  // namespace JQ
