#pragma once
// What the three gradation dialogs share: the evaluator the main frame renders after OK, the
// square preview with its document-size frame, the colour swatches, the palette view with its
// cells, scroll bar and menu 371, and the colour choice of a stop. Each dialog supplies its
// family, its swatches and the controls of its own kind.

#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/controls/control_notify.h"
#include "tools/params/gradation/tool_gradation.h"
#include "ui/dialogs/zud_dialog.h"
#include "ui/tool_dialogs/gradation/gradation_family.h"

class QScrollBar;
class QCheckBox;
class QPushButton;
class FCustomSimpleSlider;

using GradationColour = std::array<uint16_t, 3>;
// Picks a colour starting from the one given; nothing when cancelled. The dialogs use the
// program's colour choice (the dialogs' colour seam) unless another chooser is set.
using GradationColourChooser =
    std::function<std::optional<GradationColour>(QWidget* parent, GradationColour start)>;

class GradationDialog : public CZudDialog, public platform::NotifyReceiver {
  public:
    enum : int {
        kIdDefaults = 3381,
        kIdFile = 3382,
        kIdPreview = 3385,
        kIdDocumentSize = 3410,
        kIdPaletteView = 3412,
        kIdPaletteScroll = 3413,
        kIdPaletteMenu = 371,
        kIdPaletteDelete = 3612,
        kIdPaletteReset = 3613,
    };
    static constexpr int kCell = 32;

    // The evaluator: the current gradation, what the main frame renders after OK.
    JQ::ToolGradation& gradation() { return gradation_; }
    // The target's size, for the document-size frame (500 x 500 without a target layer).
    void setTarget(int32_t width, int32_t height);
    void setColourChooser(GradationColourChooser chooser) { chooser_ = std::move(chooser); }

    GradationFamilyState& family() const { return family_; }
    const std::vector<JQ::GradationStop>& stops() const { return stops_; }
    int32_t previewSize() const { return previewSize_; }
    const QImage& previewImage() const { return preview_; }
    const QImage& paletteImage() const { return paletteImage_; }
    int32_t firstPaletteRow() const { return firstRow_; }
    // The dotted frame of the target's proportions inside the preview frame (empty when off).
    QRect documentFrameRect() const;
    // How many times the preview was rendered (it renders only when the record changed).
    int32_t previewRenders() const { return previewRenders_; }

    // Whether a point in the dialog's client coordinates lies in the control, bounds included.
    bool dialogPointInItem(int id, int x, int y) const;

    // The common operations.
    void syncStops();
    void renderPreview();
    void showPreview();
    // All cells, or only the current palette slot's.
    void drawPaletteCells(bool all);
    void showPaletteView();
    void editStopColour(int index);
    void registerParam();
    void deletePaletteEntry();
    void resetPalette();
    void openPaletteFile();
    void selectPaletteCell(int x, int y);
    void scrollPalette(int row);

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    GradationDialog(int32_t templateId, JQ::GradationPalette::Family family, QWidget* parent);

    // The family's kind of dialog: its type, palette rows shown, scroll range end, default
    // stops, swatch frame ids by stop index, and the refresh of its own controls.
    virtual int32_t familyType() const = 0;
    virtual int paletteRows() const = 0;
    virtual int paletteScrollEnd() const { return 20; }
    virtual std::vector<JQ::GradationStop> defaultStops() const = 0;
    virtual std::vector<int> swatchIds() const = 0;
    virtual void applyFamily() = 0;
    // After a palette cell became current (the record is current already).
    virtual void afterCellSelected() { applyFamily(); }
    // A slider's value reached the dialog (the step was set already).
    virtual void sliderValue(uint32_t /*id*/, int32_t /*value*/) {}
    // Extra drawing over the dialog (the multi-colour dialog's markers).
    virtual void paintExtras(class QPainter& /*painter*/) {}
    // Left press and release over the dialog, before the common handling; true when taken.
    virtual bool extraPress(QPoint /*at*/) { return false; }
    virtual bool extraRelease(QPoint /*at*/) { return false; }
    virtual bool extraRightRelease(QPoint /*at*/) { return false; }

    // The common opening steps (1 to 13 less the family's own); a dialog calls it first.
    void openCommon();
    std::optional<GradationColour> chooseColour(GradationColour start);
    static JQ::GradationStop makeStop(uint16_t r, uint16_t g, uint16_t b, int32_t position = 0);

    // Builds the common controls at the given places (client pixels); gap leaves room under
    // the preview before the check box and the buttons.
    void placeCommon(QRect preview, QRect paletteView, QPoint okAt, int gap = 0);
    QWidget* item(int id) const;
    QPushButton* iconButton(int id, int icon, QRect place,
                            const char* text = "上下の色を入れ替える");

    void paintEvent(class QPaintEvent* event) override;
    void mousePressEvent(class QMouseEvent* event) override;
    void mouseReleaseEvent(class QMouseEvent* event) override;

    GradationFamilyState& family_;
    JQ::ToolGradation gradation_;
    std::vector<JQ::GradationStop> stops_;
    int32_t targetWidth_ = 500, targetHeight_ = 500;
    int pressedOn_ = 0;
    // Set while a slider writes its value into the edit, so the edit leaves the slider alone.
    bool fromSlider_ = false;

  private:
    void paintPreviewFrame(class QPainter& painter, const QWidget& frame) const;
    void paintPaletteView(class QPainter& painter, const QWidget& view) const;
    void paintSwatch(class QPainter& painter, QRect place, int stop) const;
    void drawPaletteCell(int index);
    void paletteMenu(QPoint at);

    GradationColourChooser chooser_;
    int32_t previewSize_ = 0;
    QImage preview_;
    QImage paletteImage_;
    int32_t firstRow_ = 0;
    int32_t previewRenders_ = 0;
    QScrollBar* scroll_ = nullptr;
    QCheckBox* documentSize_ = nullptr;
    friend class GradationFrameWidget;
};
