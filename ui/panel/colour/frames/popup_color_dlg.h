#pragma once
// A frameless window that shows a colour source at a larger size next to the cursor, without
// taking the focus: 64 x 64 for a solid colour or gradient, a texture or bitmap at its own size.

#include <QWidget>
#include <memory>

#include "ui/panel/colour/kinds/color_base.h"

namespace JQ {
class DataColorParaBase;
class DataToneParaBase;
class FBitmap;
}  // namespace JQ

class CPopupColorDlg : public QWidget {
  public:
    static constexpr int kDialogId = 655;
    static constexpr int kSwatchSide = 64;

    explicit CPopupColorDlg(QWidget* parent);
    ~CPopupColorDlg() override;

    // Each shows the window at (x + 1, y + 1); a kind the window cannot show leaves it unchanged.
    void popupAt(int x, int y, const JQ::DataColorParaBase& colour);
    void popupAt(int x, int y, const JQ::DataToneParaBase& tone);
    void popupAt(int x, int y, const JQ::FBitmap& bitmap);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void showAt(int x, int y, QSize size);

    std::unique_ptr<CColorBase> source_;   // solid colour or gradient
    const JQ::FBitmap* bitmap_ = nullptr;  // texture or bitmap, not owned
};
