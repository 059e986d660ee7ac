// The resizable dialog base: anchored controls follow the edges, the dialog never gets smaller
// than at creation, and a minimised dialog leaves its controls alone. Grabs are compared with
// pictures of the expected rectangles drawn here.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "app/env/dialog_data.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/resize_dialog.h"

namespace {

struct ResizeControl {
    int id;
    int flags;
    QRect at;     // in a 300 x 200 dialog
    QRect grown;  // after growing the dialog by 40 x 30
    QColor colour;
};

// Rectangles after +40 in width and +30 in height, worked out by hand from the anchor rules.
const ResizeControl kResizeControls[] = {
    {11, 0, {10, 10, 40, 20}, {10, 10, 40, 20}, QColor(200, 0, 0)},
    {12, anchorLeft, {10, 40, 40, 20}, {10, 40, 40, 20}, QColor(0, 160, 0)},
    {13, anchorRight, {250, 10, 40, 20}, {290, 10, 40, 20}, QColor(0, 0, 200)},
    {14, anchorLeft | anchorRight, {60, 40, 180, 20}, {60, 40, 220, 20}, QColor(200, 200, 0)},
    {15, anchorBottom, {10, 170, 40, 20}, {10, 200, 40, 20}, QColor(0, 200, 200)},
    {16, anchorTop | anchorBottom, {60, 70, 40, 90}, {60, 70, 40, 120}, QColor(200, 0, 200)},
    {17, 15, {110, 70, 130, 90}, {110, 70, 170, 120}, QColor(90, 60, 30)},
    {18, anchorTop, {250, 40, 40, 20}, {250, 40, 40, 20}, QColor(30, 90, 60)},
};

const QColor kResizeFace(236, 233, 216);

QWidget* resizeSolid(QWidget* parent, const QColor& colour) {
    auto* w = new QWidget(parent);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return w;
}

class ResizeAnchoredDialog : public FResizeDialog {
  public:
    std::vector<bool> added;
    explicit ResizeAnchoredDialog(DialogDataList& store) : FResizeDialog(4200) {
        setDialogStore(&store);
        QPalette p = palette();
        p.setColor(QPalette::Window, kResizeFace);
        setPalette(p);
        setAutoFillBackground(true);
        for (const ResizeControl& c : kResizeControls) {
            QWidget* w = resizeSolid(this, c.colour);
            w->setGeometry(c.at);
            setDialogItemId(*w, c.id);
        }
        // A grandchild with an id: not one of the dialog's own controls.
        QWidget* inner = resizeSolid(dialogItem(*this, 17), Qt::black);
        setDialogItemId(*inner, 31);
        inner->setVisible(false);
        resize(300, 200);
    }

  protected:
    bool OnInitDialog() override {
        for (const ResizeControl& c : kResizeControls) added.push_back(addAnchor(c.id, c.flags));
        return FResizeDialog::OnInitDialog();
    }
};

// The dialog's client area as it should look with the controls at the given rectangles.
QImage resizeExpectedFace(QSize size, QRect ResizeControl::*where) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(kResizeFace);
    QPainter p(&image);
    for (const ResizeControl& c : kResizeControls) p.fillRect(c.*where, c.colour);
    return image;
}

QImage resizeGrab(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(FResizeDialog, AnchorsFollowTheEdgesAndTheTemplateSizeIsTheMinimum) {
    DialogDataList store;
    ResizeAnchoredDialog dialog(store);
    dialog.show();
    EXPECT_EQ(dialog.added, std::vector<bool>(std::size(kResizeControls), true));
    EXPECT_EQ(dialog.anchors().size(), std::size(kResizeControls));
    EXPECT_EQ(dialog.minimumTrackSize(), QSize(300, 200));
    EXPECT_EQ(resizeGrab(dialog), resizeExpectedFace({300, 200}, &ResizeControl::at));

    dialog.resize(340, 230);
    for (const ResizeControl& c : kResizeControls)
        EXPECT_EQ(dialogItem(dialog, c.id)->geometry(), c.grown) << "control " << c.id;
    EXPECT_EQ(resizeGrab(dialog), resizeExpectedFace({340, 230}, &ResizeControl::grown));

    // Back to the template size, then asked for less: it stops at the template size.
    dialog.resize(100, 50);
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    for (const ResizeControl& c : kResizeControls)
        EXPECT_EQ(dialogItem(dialog, c.id)->geometry(), c.at) << "control " << c.id;
    dialog.reject();
}

TEST(FResizeDialog, AddAnchorRefusesUnknownAndRepeatedControls) {
    DialogDataList store;
    ResizeAnchoredDialog dialog(store);
    dialog.show();
    const size_t count = dialog.anchors().size();
    struct Case {
        int id;
        const char* why;
    } cases[] = {{99, "no such control"},
                 {13, "anchored already"},
                 {31, "a control's child is not the dialog's control"},
                 {0, "id 0"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(dialog.addAnchor(c.id, anchorRight)) << c.why;
        EXPECT_EQ(dialog.anchors().size(), count) << c.why;
    }
    dialog.reject();
}

TEST(FResizeDialog, MinimisedSizesAreIgnoredAndGoneControlsSkipped) {
    DialogDataList store;
    ResizeAnchoredDialog dialog(store);
    dialog.show();
    dialog.setWindowState(Qt::WindowMinimized);
    dialog.resize(340, 230);
    for (const ResizeControl& c : kResizeControls)
        EXPECT_EQ(dialogItem(dialog, c.id)->geometry(), c.at) << "minimised, control " << c.id;
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(300, 200);
    for (const ResizeControl& c : kResizeControls)
        EXPECT_EQ(dialogItem(dialog, c.id)->geometry(), c.at) << "restored, control " << c.id;

    // A destroyed control is skipped; the others still follow from the restored size.
    delete dialogItem(dialog, 13);
    dialog.resize(340, 230);
    EXPECT_EQ(dialog.anchors().size(), std::size(kResizeControls));
    for (const ResizeControl& c : kResizeControls)
        if (c.id != 13) {
            EXPECT_EQ(dialogItem(dialog, c.id)->geometry(), c.grown) << "control " << c.id;
        }
    dialog.reject();
}

}  // namespace
