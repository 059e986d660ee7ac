#pragma once
// The mapping tool's two-page wizard: page 1 picks the primitive, page 2 sets the view and the
// light under a live progressive preview. It edits the program-wide current settings in place;
// after "完了" the caller asks renderBitmap for the final picture.

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/fcolor16.h"
#include "platform/controls/control_notify.h"
#include "tools3d/mapping/mapping_preview.h"
#include "tools3d/render/tool3d_mapping.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTimer;
class FCustomSimpleSlider;
class FCustomSpin;
namespace JQ {
class FBitmapRGB;
}

class Tool3DMappingDlg : public QDialog, public platform::NotifyReceiver {
  public:
    static constexpr int kTemplateId = 316;
    static constexpr int kPreviewTimer = 1000;

    explicit Tool3DMappingDlg(QWidget* parent = nullptr);
    ~Tool3DMappingDlg() override;

    void setDrawingColors(JQ::FColor16 first, JQ::FColor16 second);
    void setDocumentSize(int32_t width, int32_t height);
    // The painting engine whose progress display follows the final picture's rows.
    void setEngine(JQ::FBitmap::Progress* engine) { engine_ = engine; }
    // The final picture for the document, positioned in document coordinates; none when
    // nothing was drawn.
    std::unique_ptr<JQ::FBitmapRGB> renderBitmap();

    int32_t page() const { return page_; }
    Tool3DMapping& renderer() { return renderer_; }
    const QImage& previewImage() const { return preview_; }
    // Shows or hides every control whose id lies in first..last.
    void showPage(int first, int last, bool show);
    // Moves every control in first..last by the offset from the anchor control to the target.
    void movePage(int first, int last, int anchor, int target);
    // A preview request: renders when the settings changed, or stops a running pass.
    void runPreview();

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void buildControls();
    void settingsToControls();
    void updateButtons();
    void nextOrFinish();
    void back();
    void choosePrimitive(int32_t primitive);
    void editChanged(int id);
    QWidget* control(int id) const;
    QRect positionDial() const;
    QRect depthDial() const;
    void dialAt(QPoint p, bool press);
    // The picture from the settings: the file read as an RGB layer, else (or when it cannot be
    // read) the colour picture; then the thumbnail.
    void loadPicture();
    void makeThumbnail();
    void pickPictureFile();
    // "ｶﾗｰﾂｰﾙから選択": a plain colour as the picture, from the colour-choice dialog.
    void pickPictureColour();
    // The light colour swatch's click.
    void pickLightColour();
    void settingsFile();

    Tool3DMapping renderer_;
    MappingPreview preview;
    MappingPreviewImage previewPixels_;
    QImage preview_;
    JQ::FBitmap::Progress* engine_ = nullptr;
    JQ::FColor16 drawing_{0, 0, 0, 0xFFFF};
    JQ::FColor16 second_{0, 0, 0, 0xFFFF};
    int32_t documentWidth_ = 0;
    int32_t documentHeight_ = 0;
    int32_t page_ = 0;
    int32_t dragMode_ = 0;
    bool initialised_ = false;
    bool filling_ = false;        // settings are being written into the controls
    bool textureFailed_ = false;  // a picture file could not be read during this run
    QImage thumbnail_;
    QTimer* timer_ = nullptr;
    QLabel* previewFrame_ = nullptr;
    FCustomSimpleSlider* sliders_[5] = {};
    FCustomSpin* spins_[2] = {};
    QPushButton* nextButton_ = nullptr;
};
