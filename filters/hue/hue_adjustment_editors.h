#pragma once
// The editors of the hue adjustment layers ("repl", "hls1", "hlsa"): the Filter-menu command of
// the kind whose apply writes into the layer's filter and renders the layer again instead of
// filtering pixels. runEditor fills the window's record from the filter, runs the window of the
// command's template, and on Cancel puts the parameters back that the layer had when it opened.
// No undo record, no recorder step; the Filter-menu's own record is left as it was.
//
// Window and filter units are converted to the nearest, so a value typed comes back as typed.
// They are not one to one, so a field the record holds as the window opened keeps the stored
// parameter it was shown from: open + OK with nothing changed leaves the layer as it was.

#include <memory>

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
    // reads black), tolerance x 200 / 65535 to the nearest, the method when 0..2 (else 0),
    // preview 0; every field held to the window's range.
    HueReplaceParams recordFromFilter() const;

    // A record converts into the filter; none puts the opening parameters back.
    void apply(const void* record) override;
    void applyLast() override { apply(&staticRecord()); }

  private:
    // The parameters when the editor opened. A colour layer a preview replaces waits here, so
    // that the very layer goes back when its colour does.
    struct Saved {
        uint16_t value = 0;
        float tolerance = 0;
        int32_t mode = 0;
        std::unique_ptr<JQ::FBitmap> first, second;
        bool firstAside = false, secondAside = false;
    };
    // The colour layer of one slot: the layer's own while the window shows its colour, else a
    // new one of the colour shown.
    void setColour(std::unique_ptr<JQ::FBitmap>& slot, std::unique_ptr<JQ::FBitmap>& saved,
                   bool& aside, bool asOpened, int32_t h, int32_t s, int32_t l);
    void restore();

    JQ::FBitmapFilterPixBlk& layer_;
    JQ::Pinsel::FilterReplace& filter_;
    Saved saved_;
    HueReplaceParams opening_;
};

// "hls1" (mode 1) and "hlsa" (mode 0): hue in hundredths of a degree, lightness and saturation
// in 1/65535, converted in 64 bits to the nearest.
class HueShiftAdjustment {
  public:
    HueShiftAdjustment(JQ::FBitmapFilterPixBlk& layer, JQ::Pinsel::FilterHLS& filter, int32_t mode);

    // Degrees and percent to the nearest, held to the window's range; preview 0.
    HueShiftParams recordFromFilter() const;
    void apply(const void* record);
    void save();

  private:
    JQ::FBitmapFilterPixBlk& layer_;
    JQ::Pinsel::FilterHLS& filter_;
    int32_t mode_;
    int32_t hue_ = 0, lightness_ = 0, saturation_ = 0;
    HueShiftParams opening_;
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
