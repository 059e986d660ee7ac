#pragma once
// The editors of the hue adjustment layers ("repl", "hls1", "hlsa"): the Filter-menu command of
// the kind whose apply writes into the layer's filter and renders the layer again instead of
// filtering pixels. runEditor fills the window's record from the filter, runs the window of the
// command's template, and on Cancel puts the parameters back that the layer had when it opened.
// No undo record, no recorder step; the Filter-menu's own record is left as it was.

#include <optional>

#include "engine/bitmap/values/fcolor_value.h"
#include "filters/hue/uzud_color_change_hue_all_dlg.h"
#include "filters/hue/uzud_color_change_hue_dlg.h"
#include "filters/hue/uzud_color_change_hue_one_dlg.h"

namespace JQ {
class FBitmapFilterPixBlk;
}
namespace JQ::Pinsel {
class FilterHLS;
class FilterReplace;
}  // namespace JQ::Pinsel

// "repl": the replace filter's table and its two colours.
class UZudColorChangeHueAja : public UZudColorChangeHueDlg {
  public:
    UZudColorChangeHueAja(JQ::FBitmapFilterPixBlk& layer, JQ::Pinsel::FilterReplace& filter);

    // 1 after OK, 2 after Cancel (the layer's parameters restored).
    int runEditor();
    // The record the window opens with: colours as HLS of their high bytes (an absent colour
    // reads black), tolerance x 200 / 65535, the method when 0..2 (else 0), preview 0.
    HueReplaceParams recordFromFilter() const;

    // A record converts into the filter; none puts the opening parameters back.
    void apply(const void* record) override;
    void applyLast() override { apply(&staticRecord()); }

  private:
    // The parameters when the editor opened, the colours kept as values: a preview replaces
    // the filter's colour layers, so pointers to them would not outlive it.
    struct Saved {
        uint16_t value = 0;
        float tolerance = 0;
        int32_t mode = 0;
        std::optional<JQ::FColorValue> first, second;
    };
    void restore();

    JQ::FBitmapFilterPixBlk& layer_;
    JQ::Pinsel::FilterReplace& filter_;
    Saved saved_;
};

// "hls1" (mode 1) and "hlsa" (mode 0): hue in hundredths of a degree, lightness and saturation
// in 1/65535, converted in 64 bits.
class HueShiftAdjustment {
  public:
    HueShiftAdjustment(JQ::FBitmapFilterPixBlk& layer, JQ::Pinsel::FilterHLS& filter, int32_t mode);

    HueShiftParams recordFromFilter() const;
    void apply(const void* record);
    void save();

  private:
    JQ::FBitmapFilterPixBlk& layer_;
    JQ::Pinsel::FilterHLS& filter_;
    int32_t mode_;
    int32_t hue_ = 0, lightness_ = 0, saturation_ = 0;
};

class UZudColorChangeHueOneAja : public UZudColorChangeHueOneDlg {
  public:
    UZudColorChangeHueOneAja(JQ::FBitmapFilterPixBlk& layer, JQ::Pinsel::FilterHLS& filter)
        : adjustment_(layer, filter, 1) {}
    int runEditor();
    HueShiftParams recordFromFilter() const { return adjustment_.recordFromFilter(); }
    void apply(const void* record) override { adjustment_.apply(record); }
    void applyLast() override { apply(&staticRecord()); }

  private:
    HueShiftAdjustment adjustment_;
};

class UZudColorChangeHueAllAja : public UZudColorChangeHueAllDlg {
  public:
    UZudColorChangeHueAllAja(JQ::FBitmapFilterPixBlk& layer, JQ::Pinsel::FilterHLS& filter)
        : adjustment_(layer, filter, 0) {}
    int runEditor();
    HueShiftParams recordFromFilter() const { return adjustment_.recordFromFilter(); }
    void apply(const void* record) override { adjustment_.apply(record); }
    void applyLast() override { apply(&staticRecord()); }

  private:
    HueShiftAdjustment adjustment_;
};
