#pragma once
// The rotated copy dialog: ratio, turn and smallest size on sliders, the clip check box and a
// pane that draws the nested turned copies; a click or drag in the pane places the centre in
// percent of the whole pane (not of the picture), previewed once at the release.

#include <QPolygon>
#include <vector>

#include "ui/filter_dialogs/pads/picture_pane_dialog.h"

template <>
const FilterDialogTable& FilterTableDialog<365>::dialogTable();

class FilterSelfCopyDlg : public PicturePaneDialog<365> {
  public:
    static constexpr int kPaneId = 3877;
    FilterSelfCopyDlg(CFilterDialog& command, std::span<int32_t> record, QWidget* parent = nullptr);

  protected:
    void updateEnabling() override { update(); }
    void drawSchematic(QPainter& painter) const override;
    void pointTo(QPoint at) override;
};

// The outlines of the copies a rotated copy record draws in a pane of drawing side `side` for a
// picture of width x height: the picture fitted into side - 1, each copy scaled by ratio^k
// about the centre and turned by -k x angle; the first always, the rest while the scale is at
// least minRatio and 0.5 percent.
std::vector<QPolygon> selfCopyOutlines(int side, int32_t width, int32_t height,
                                       std::span<const int32_t> record);
