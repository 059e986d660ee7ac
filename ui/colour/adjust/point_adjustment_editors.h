#pragma once
// The editors of the "colb" (colour balance) and "brco" (brightness-contrast) adjustment layers:
// the Filter-menu command with its dialog, opened on a record of its own (the menu's record and
// the dialog store stay as they were), whose apply converts the dialog's record into the layer's
// filter and renders the layer again. Cancel puts the parameters back that the layer had.

#include <QWidget>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "filters/records/filter_point_commands.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/dialogs/tone_dialogs.h"

namespace JQ {
class FBitmapFilterPixBlk;
}

// What the colour-balance dialog opens with: the tone range shown and the nine values of
// setRanges, all zero but the stored range's triple: stored x 100 / 256 to the nearest percent
// (halves away from zero), held to the dialog's -100..100. A range outside 0..2 or fewer than
// three stored values opens as zeros in range 1.
struct ColourBalanceOpening {
    int32_t range = 1;
    std::array<int32_t, 9> values{};
};
ColourBalanceOpening colourBalanceOpeningOf(const JQ::Pinsel::FilterColorBrance3& filter);
// The dialog's record (tag, range, three percentages) into the filter: a range outside 0..2
// leaves the filter's; each value percent x 256 / 100 to the nearest.
void applyColourBalanceRecord(JQ::Pinsel::FilterColorBrance3& filter,
                              std::span<const int32_t, 5> record);

// Open + OK with nothing changed leaves the layer as it was: a value the record holds as it
// opened keeps the amount it was shown from, since percent and amount are not one to one.
class CFilterColorBalanceAja
    : public DialogFilterCommand<CFilterColorBalance, FilterColorBalanceDlg> {
  public:
    CFilterColorBalanceAja(JQ::FBitmapFilterPixBlk& layer, JQ::Pinsel::FilterColorBrance3& filter);

    // 1 after OK, 2 after Cancel (the layer's parameters restored).
    int runEditor(QWidget* owner);
    // A record converts into the filter; none puts the opening parameters back.
    void apply(const void* record) override;

  private:
    JQ::FBitmapFilterPixBlk& layer_;
    JQ::Pinsel::FilterColorBrance3& filter_;
    int32_t savedRange_;
    std::vector<int32_t> savedValues_;
    ColourBalanceOpening opening_;
};

// The dialog holds contrast and brightness as the units of a whole percent: a value it shows
// as it opened keeps the stored value it was shown from.
class CFilterContrastAja : public DialogFilterCommand<CFilterContrast, FilterContrastDlg> {
  public:
    CFilterContrastAja(JQ::FBitmapFilterPixBlk& layer, JQ::Pinsel::FilterBrightContrast& filter);

    // 1 after OK, 2 after Cancel (the layer's parameters restored).
    int runEditor(QWidget* owner);
    // The record's contrast and brightness as they stand; none puts the opening pair back.
    void apply(const void* record) override;

  private:
    JQ::FBitmapFilterPixBlk& layer_;
    JQ::Pinsel::FilterBrightContrast& filter_;
    int32_t savedContrast_, savedBrightness_;
    // What the dialog holds for the stored pair once it has opened (the pair itself before).
    int32_t shownContrast_, shownBrightness_;
};
