#pragma once
// The 3D text tool's two-page wizard: page 1 takes the text, the font and the picture pasted on
// the letters; page 2 sets the view, the light and the thickness under a live preview. It edits
// the program-wide current settings in place; after "完了" the caller asks renderBitmap for the
// letters as a layer placed in the document.

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <memory>

#include "engine/bitmap/values/fcolor16.h"
#include "platform/controls/control_notify.h"
#include "tools3d/text/tool3d_string.h"

class QLineEdit;
class QTimer;
class CFontComboBox;
class FCustomSimpleSlider;
class FCustomSpin;
class UZudPinsel;
namespace JQ {
class FBitmapRGB;
}

class Tool3DStringDlg : public QDialog, public platform::NotifyReceiver {
  public:
    static constexpr int kTemplateId = 317;
    static constexpr int kPreviewTimer = 1000;
    // The preview's inside: the frame's client area.
    static constexpr int kPreviewSide = 384;

    explicit Tool3DStringDlg(QWidget* parent = nullptr);
    ~Tool3DStringDlg() override;

    // Before running: the drawing colours (the second is not used), the painting engine (may be
    // null) and the document's size, 0 x 0 without one.
    void setContext(JQ::FColor16 drawing, JQ::FColor16 second, UZudPinsel* pinsel,
                    int32_t documentWidth, int32_t documentHeight);
    // The letters rendered at the document's scale, cropped and placed centred in the
    // document; none without a document, when nothing was drawn, or when the target cannot be
    // had (the library's error is shown then).
    std::unique_ptr<JQ::FBitmapRGB> renderBitmap();

    int32_t page() const { return page_; }
    bool busy() const { return busy_; }
    Tool3DString& renderer() { return renderer_; }
    const QImage& previewImage() const { return preview_; }
    // The font name must be one of the combo's items (letter case aside); else the message,
    // back to page 1 and the focus on the combo.
    bool fontNameValid();
    // A preview request: renders when the settings changed since the last render, or asks a
    // running render to stop and retries from the timer.
    void updatePreview();
    // Fills every control from the current settings.
    void refreshControls();
    // The settings file button's load, after the file dialog: the record replaces the settings.
    void applyLoadedSettings(const class Tool3DStringData& loaded);

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void buildControls();
    void updatePageButtons();
    void showFirstPage();
    void nextOrFinish();
    void back();
    void editChanged(int id);
    void textChanged();
    QWidget* control(int id) const;
    QLineEdit* edit(int id) const;
    QRect positionDial() const;
    QRect depthDial() const;
    void dialAt(QPoint p, bool release);
    void preparePicture();
    void makeThumbnail();
    void pickPictureFile();
    void pickPictureColour();
    void pickLightColour();
    void settingsFile();
    void showTarget();

    Tool3DString renderer_;
    QImage preview_;
    QImage thumbnail_;
    JQ::FColor16 drawing_{0, 0, 0, 0xFFFF};
    JQ::FColor16 second_{0, 0, 0, 0xFFFF};
    UZudPinsel* pinsel_ = nullptr;
    int32_t docWidth_ = 0;
    int32_t docHeight_ = 0;
    int32_t page_ = 0;
    int32_t dragMode_ = 0;  // 1 position dial, 2 light colour swatch, 3 depth dial
    bool initialised_ = false;
    bool busy_ = false;
    bool filling_ = false;        // the controls are being filled from the settings
    bool pictureFailed_ = false;  // the last picture file could not be read
    QTimer* timer_ = nullptr;
    FCustomSimpleSlider* sliders_[6] = {};
    FCustomSpin* spins_[2] = {};
    CFontComboBox* fontCombo_ = nullptr;
};
