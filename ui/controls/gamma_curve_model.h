#pragma once
// The curves behind the tone-curve editor, free of any window: one curve per channel of the RGB,
// gray and CMYK models, each with up to 20 control points, the smooth curve through them, the
// curve that is exported and the curve made from level settings. Coordinates are plot pixels:
// x from 0 to n - 1, y from 0 (bottom) to n - 1 (top), n being the plot width.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct CurvePoint {
    float x = 0.0f;
    float y = 0.0f;
};

inline constexpr int kCurveMaxPoints = 20;
inline constexpr int kCurveTableSize = 256;

// A curve as it was imported, on the 0..255 scale. The plot holds fewer samples than the table
// has entries, so only this copy gives the stored curve back exactly.
struct ImportedCurve {
    std::array<int32_t, kCurveTableSize> table{};
    std::array<CurvePoint, kCurveMaxPoints> points{};
};

struct ToneCurve {
    int pointCount = 0;
    std::array<CurvePoint, kCurveMaxPoints> points{};
    std::vector<CurvePoint> spline;   // the smooth curve through the points, one entry per x
    std::vector<CurvePoint> working;  // the curve that is exported
    std::vector<CurvePoint> level;    // the curve made from level settings
    // Set by the import, dropped by the first edit: an unedited curve exports what it imported.
    std::optional<ImportedCurve> imported;
};

class GammaCurveModel {
  public:
    // RGB (composite + 3), gray (1), CMYK (composite + 4).
    static int channelCount();
    // The index of a colour model's first curve: RGB (2) 0, gray (1) 4, CMYK (3) 5, others 0.
    static int firstChannelOf(int model);

    // Gives every curve the two corner points and identity tables over n samples. A plot under
    // 2 samples builds no curves.
    void build(int samples);
    bool built() const { return !curves_.empty(); }
    int samples() const { return samples_; }
    int count() const { return static_cast<int>(curves_.size()); }
    const ToneCurve& curve(int index) const { return curves_.at(static_cast<size_t>(index)); }
    ToneCurve& curve(int index) { return curves_.at(static_cast<size_t>(index)); }

    // Recomputes a curve's spline table from its control points.
    void updateSpline(int index);
    // The user changed a curve's points or drawing: it no longer exports what it imported.
    void markEdited(int index) { curve(index).imported.reset(); }
    // Rebuilds a curve from level settings: gamma in hundredths, levels on the 0..255 scale.
    void setLevels(int index, int gamma, int inLow, int inHigh, int outLow, int outHigh);
    // Rasterises the line (x0, y0)-(x1, y1), end excluded, into a table (one entry per x).
    void drawLine(std::vector<CurvePoint>& table, int x0, int y0, int x1, int y1) const;
    // Freehand curve to twenty, then nine control points.
    void smooth(int index);

    // Every curve to 256 entries (0..65535), its point count and 20 points on the 0..255 scale.
    // A curve not edited since its import gives back the imported table (x 257) and points.
    void makeTables(std::span<int32_t> tables, std::span<int32_t> counts,
                    std::span<CurvePoint> points) const;
    // Every curve from 256 entries on the 0..255 scale plus counts and points as makeTables writes.
    void setCurvesFromTables(std::span<const int32_t> tables, std::span<const int32_t> counts,
                             std::span<const CurvePoint> points);

  private:
    void splineInto(const ToneCurve& curve, std::vector<CurvePoint>& table) const;
    void setCornerPoints(ToneCurve& curve) const;

    int samples_ = 0;
    std::vector<ToneCurve> curves_;
};
