#pragma once
// The "ﾂｰﾙの表示" page (template 177): which tool group stands in each of the tool box's four
// rows (each group in one row only), the book tools apart, and the brush and selection cursors
// with their previews.

#include <array>

#include "ui/dialogs/setup/setup_page.h"

class QComboBox;
class QLabel;

class CSetupToolDlg : public CSetupPage {
  public:
    static constexpr int32_t kTemplateId = 177;
    enum ControlId : int {
        kRow1 = 1946,
        kRow2 = 1947,
        kRow3 = 1948,
        kRow4 = 1949,
        kBooksApart = 1950,
        kBrushStandard = 1951,
        kBrushFine = 1952,
        kSelectStandard = 1953,
        kSelectFine = 1954,
        kBrushSize = 1955,
        kBrushAlways = 1956,
        kBrushPreview = 2954,
        kSelectPreview = 2955,
    };

    explicit CSetupToolDlg(const CZudRegist& regist, QWidget* parent = nullptr);
    void resetDefaults() override;
    void writeBack(CZudRegist& regist) const override;

    const std::array<int32_t, 4>& rows() const { return rows_; }
    // The picture ids the previews show now.
    int brushPicture() const;
    int selectPicture() const;

  private:
    void fillRows();
    void showChecks();
    void drawBrushPreview();
    void drawSelectPreview();

    std::array<int32_t, 4> rows_{};
    int32_t booksApart_ = 0, brushType_ = 0, brushSize_ = 1, brushShow_ = 0, selectType_ = 0;
    std::array<QComboBox*, 4> lists_{};
    QLabel* brushPreview_ = nullptr;
    QLabel* selectPreview_ = nullptr;
};
