#pragma once
// The colour balance and brightness-contrast dialogs, also the editors of their adjustment
// layers (which fill them through setRanges and setValues before showing them).
//
// Colour balance keeps a triple of values per tone range beside the record: choosing a range
// shows its triple, reset clears only the range shown and keeps the range. Brightness and
// contrast store slider units (256 is 100 percent) while their edits show and take percent, so
// a slider's value always passes through the percent shown.

#include <array>
#include <cstdint>
#include <span>

#include "ui/filter_dialogs/base/filter_table_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<268>::dialogTable();
template <>
const FilterDialogTable& FilterTableDialog<269>::dialogTable();

class FilterColorBalanceDlg : public FilterTableDialog<268> {
  public:
    FilterColorBalanceDlg(CFilterDialog& command, std::span<int32_t> record,
                          QWidget* parent = nullptr);

    // Shadows', midtones' and highlights' (cyanRed, magentaGreen, yellowBlue); the record takes
    // the triple of its tone range.
    void setRanges(std::span<const int32_t, 9> values);
    std::span<const int32_t, 9> rangeValues() const { return rangeValues_; }

  protected:
    void onFieldChanged(const FilterField& field) override;

  private:
    void onBalanceReset();

    std::array<int32_t, 9> rangeValues_{};
};

class FilterContrastDlg : public FilterTableDialog<269> {
  public:
    FilterContrastDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr);

    // Contrast and brightness in slider units.
    void setValues(int32_t contrast, int32_t brightness);

  protected:
    void onFieldChanged(const FilterField& field) override;

  private:
    // The percent edit of a record field (1 contrast, 2 brightness) and back.
    void showPercent(int index);
    void onPercentTyped(int index);
    void onContrastReset();

    // Set while the dialog writes an edit: the edit then stores without previewing.
    bool writing_ = false;
};

// Percent shown for a value in slider units and the value typed percent stores, each rounded
// half away from zero.
int32_t contrastPercentOf(int32_t units);
int32_t contrastUnitsOf(int32_t percent);
