#pragma once
// The kaleidoscope 2 dialog: the type list, the dividing lines (idle for the square type), the
// source square's size and a pane showing the picture's negative with the source square in its
// true colours. A click or drag in the pane centres the square on the pointer, kept inside the
// picture; a new size keeps the square about the centre it had at the last release.

#include <QImage>

#include "ui/filter_dialogs/pads/picture_pane_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<366>::dialogTable();

class FilterKaleidoscope2Dlg : public PicturePaneDialog<366> {
  public:
    static constexpr int kPaneId = 3897;
    FilterKaleidoscope2Dlg(CFilterDialog& command, std::span<int32_t> record,
                           QWidget* parent = nullptr);

    // The picture behind the pane, scaled to the picture's rectangle; a null image leaves the
    // rectangle white.
    void setThumbnail(const QImage& picture);
    // The source square in buffer pixels.
    QRect sourceSquare() const;

  protected:
    void onFieldChanged(const FilterField& field) override;
    void updateEnabling() override;
    void drawSchematic(QPainter& painter) const override;
    void pointTo(QPoint at) override;
    void trackingEnded() override { rememberCentre(); }

  private:
    void rememberCentre();
    void keepInside();

    QImage thumbnail_;
    // The square's centre in percent, from which a new size grows or shrinks it.
    float centreX_ = 62.5f, centreY_ = 62.5f;
};
