#pragma once
// The editor of a "tone" adjustment layer: the tone-curve command whose window fills itself from
// the layer's filter and whose apply stores the curves into that filter and renders the layer
// again. Taking the preview back or Cancel copies the whole filter back as it was at opening, and
// so does an apply of curves the user left as they opened: the layer keeps its stored 16-bit
// tables, which the window's 8-bit curves cannot give back.

#include <cstdint>
#include <vector>

#include "engine/filter/tone/tone_curve_channels.h"
#include "filters/tone_curve/uzud_tone_curve_dlg.h"

namespace JQ {
class FBitmapFilterPixBlk;
}
namespace JQ::Pinsel {
class FilterToneCurve;
}

class UZudToneCurveAja : public UZudToneCurveDlg {
  public:
    UZudToneCurveAja(JQ::FBitmapFilterPixBlk& layer, JQ::Pinsel::FilterToneCurve& filter);

    // 1 after OK (the document is the caller's to mark), 2 after Cancel (the filter restored).
    int runEditor();

    // Non-null: the state's curves into the layer's filter; null: the opening filter back.
    void apply(const void* tables) override;
    // A layer has no target of its own: no histograms.
    void getHistograms(int32_t model) override;
    // The model the filter was stored in (RGB when it names none).
    int32_t targetColorModel() override;

  private:
    // The whole filter at opening, every field a value copy.
    struct Saved {
        JQ::Pinsel::ToneCurveChannelArray curves;
        std::vector<uint8_t> state;
        int32_t model = 0;
    };
    void restore();
    // The window's state shows what the layer showed at opening: same curves, levels, points,
    // mode and selection.
    bool leftAsOpened();
    // One curve's levels, points and 8-bit table as they opened.
    bool curveLeftAsOpened(int index) const;
    // The window's curves into the filter; a curve the user left as it opened keeps the stored
    // 16-bit table it was read from.
    void storeKeepingUntouchedCurves();

    JQ::FBitmapFilterPixBlk& layer_;
    JQ::Pinsel::FilterToneCurve& filter_;
    Saved saved_;
    // The layer's curves as the window opens on them; an apply without the window (a recorded
    // state) compares with them too.
    ToneCurveState opening_;
};
