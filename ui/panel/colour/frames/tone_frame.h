#pragma once
// The tone swatch: white with the tone painted over it while the tone is on, a diagonal cross
// while it is off. A click toggles the tone; a right press shows a texture tone at full size.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/panel/colour/frames/popup_color_dlg.h"
#include "ui/panel/colour/kinds/color_base.h"

namespace JQ {
class DataToneParaBase;
}

class CcToneFrame : public QWidget {
  public:
    static constexpr int kControlId = 2680;

    explicit CcToneFrame(QWidget* parent);
    ~CcToneFrame() override;

    // Takes the record's tone-on flag and its tone (null: no source, the flag kept).
    void setFromRecord(const JQ::DataToneParaBase* record);
    bool toneOn() const { return toneOn_; }
    const CColorBase* source() const { return source_.get(); }
    CPopupColorDlg* popup() const { return popup_; }

    // Opens the pop-up at the global point for a texture tone; nothing while one is open.
    void showTexturePopup(QPoint globalPos);
    void closeTexturePopup();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool toneOn_ = false;
    std::unique_ptr<CColorBase> source_;
    const JQ::DataToneParaBase* record_ = nullptr;  // the panel's tone record, not owned
    QPointer<CPopupColorDlg> popup_;
};
