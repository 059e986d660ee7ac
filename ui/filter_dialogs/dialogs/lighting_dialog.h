#pragma once
// The lighting-effects dialog (template 300): lamps placed on a square around the picture's
// thumbnail, the selected lamp's fields on the right, the ambient light below, nine built-in
// lamp sets and .YLT preset files. Its record is the lighting command's variable lamp list;
// the last-previewed copy and the chosen set outlive the dialog.
//
// The drag state doubles as the preview guard: no preview runs while a button is held or while
// the dialog refreshes its own controls.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <cstdint>

#include "filters/solid/scene/lighting_source.h"
#include "platform/controls/control_notify.h"
#include "tools/params/files/param_file.h"
#include "ui/filter_dialogs/base/filter_slider_gesture.h"
#include "ui/filter_dialogs/dialogs/lighting_lamps.h"

class CFilterDialog;

class FilterLightingDlg : public QDialog, public platform::NotifyReceiver {
  public:
    static constexpr int32_t kTemplate = 300;
    static constexpr int kSquareId = 3430;
    static constexpr int kStyleId = 3431;
    static constexpr int kKindId = 3433;
    static constexpr int kPreviewId = 3009;
    static constexpr int kResetId = 3010;
    static constexpr int kLampSwatchId = 3450;
    static constexpr int kAmbientSwatchId = 3451;
    static constexpr int kFileId = 3454;
    static constexpr int kDeleteCommand = 3620;
    // "ﾌｨﾙﾀ 照明効果 ver 1.0" in CP932, as preset files hold it.
    static constexpr const char* kPresetDescription =
        "\xCC\xA8\xD9\xC0 \x8F\xC6\x96\xBE\x8C\xF8\x89\xCA ver 1.0";

    // `command` previews a LightingParams (null takes the preview back); the record is the
    // lighting command's.
    explicit FilterLightingDlg(CFilterDialog& command, QWidget* parent = nullptr);

    // Before showing: the work area's size and the picture the thumbnail is made from (null: a
    // black thumbnail of the work area's shape).
    void setWorkArea(int32_t width, int32_t height, const QImage& picture);
    // 1 after OK, 2 after Cancel.
    int runDialog();

    static LightingParams& record();
    static LightingParams& lastPreviewed();
    static int& styleIndex();

    int selected() const { return selected_; }
    int hovered() const { return hovered_; }
    bool targetHovered() const { return targetHovered_; }
    bool previewOn() const { return previewOn_; }
    const LightingGeometry& geometry() const { return geometry_; }
    // The square as last drawn (inner side x side).
    const QImage& square() const { return square_; }
    // Where the inner square's corner lies in the control 3430.
    static constexpr int kSquareInset = 2;

    // "削除" on the hovered lamp or target, as the context menu runs it.
    void deleteHovered();
    // A preset file's contents as a load hands them over: applied (true), or false with nothing
    // changed for another description (ignored) or for sets the dialog cannot hold (refused,
    // `refused` set).
    bool applyPresetFile(const ParamFileData& file, bool& refused);

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;
    void accept() override;
    void reject() override;
    void done(int result) override;
    void setVisible(bool visible) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    LightingSource& editedLamp();
    void onInitDialog();
    void wireControls();
    void updateLampControls();
    void enableLampControls();
    void previewIfChanged();
    void redrawSquare();
    void onStyle(int index);
    void onKind(int index);
    void onEdit(int id);
    void onReset();
    void onPreviewToggled(bool on);
    void onPresetButton();
    void setEditText(int id, int32_t value);
    void setSliderValue(int id, int32_t value);
    bool squareMouse(QEvent* event);
    void hoverAt(QPoint inSquare);
    void chooseSwatchColour(bool ambient);

    CFilterDialog& command_;
    int32_t areaW_ = 500, areaH_ = 500;
    QImage picture_;
    QImage thumbnail_;
    QImage square_;
    LightingGeometry geometry_;
    int selected_ = 0;
    int hovered_ = 0;
    bool targetHovered_ = false;
    // 0 none, 1 left button in the square, 2 on the lamp swatch, 3 on the ambient swatch.
    int dragState_ = 0;
    bool moved_ = false;
    QPoint press_;
    QPoint lastLampPoint_;
    bool menuOpen_ = false;
    // 1 while a slider's move is mirrored into its edit, 2 while the end of a drag is.
    int syncing_ = 0;
    FilterSliderGesture sliderGesture_;
    bool previewOn_ = false;
    int requests_ = 0;
    bool placed_ = false;
};
