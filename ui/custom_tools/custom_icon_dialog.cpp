/*
 * Creates and runs the icon strip for the dialogs derived from it. A derived class calls
 * makeStripControls before it uses the strip, and fills the strip through fillStrip once the sheet
 * is built. The icon buttons change the user icons in sheet_, and userIconsChanged then lets the
 * derived class refill the strip. Those changes stay in memory until the destructor saves them.
 */
#include "ui/custom_tools/custom_icon_dialog.h"

#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/display/resource_images.h"
#include "platform/controls/control_id.h"
#include "ui/controls/bars/icon_list.h"

namespace {

// Measured from the top of the strip to the top of the scroll bar.
constexpr int kStripAboveBar = 35, kBarHeight = 16;
constexpr int kLabelItems = 8;

}  // namespace

// sheet_ takes its paths from sources_, because the parameter has been moved from by then;
// sources_ must therefore stay declared before sheet_.
CustomIconDialog::CustomIconDialog(int32_t templateId, CustomIconSources sources,
                                   const CustomIconControlIds& ids, QWidget* parent)
    : CZudDialog(templateId, parent),
      sources_(std::move(sources)),
      sheet_(sources_.stockFile, sources_.userFile),
      ids_(ids) {
    stripColour_.setRGB(0xD900, 0xD900, 0xD900);
    // No sheet exists yet, so this only stores the colour; rebuild applies it to the spot layer.
    sheet_.setSpotColour(sources_.drawingColour);
}

// The user icons are kept whatever way the dialog ended; a failed write is not reported.
CustomIconDialog::~CustomIconDialog() {
    sheet_.saveUserIcons();
}

void CustomIconDialog::makeStripControls(QPoint scrollBarAt, int width, QPoint labelAt,
                                         QPoint buttonsAt) {
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    platform::setControlId(*scrollBar_, ids_.scrollBar, QString());
    scrollBar_->setGeometry(scrollBarAt.x(), scrollBarAt.y(), width, kBarHeight);
    strip_ = new CcIconList(this, uint32_t(ids_.strip));
    platform::setControlId(*strip_, ids_.strip, QString());
    strip_->setGeometry(scrollBarAt.x(), scrollBarAt.y() - kStripAboveBar, width, kIconCell);
    strip_->setScrollBar(scrollBar_);
    connect(scrollBar_, &QScrollBar::valueChanged, this,
            [this](int value) { strip_->setFirstVisible(value); });

    labelBox_ = new QComboBox(this);
    platform::setControlId(*labelBox_, ids_.labelBox, QString());
    for (int n = 1; n <= kLabelItems; ++n) labelBox_->addItem(QString::number(n));
    labelBox_->setGeometry(labelAt.x(), labelAt.y(), 56, 22);
    // Connected after the items are added: the first one added makes itself current, and the slot
    // would then replace the initial grey.
    connect(labelBox_, &QComboBox::currentIndexChanged, this, [this](int n) {
        stripColour_ = labelItemColour(n);
        strip_->setLabelColor(stripColour_);
        strip_->update();
    });

    // The first field is a reference to a pointer member, so the loop below stores each new button
    // in fromSelection_, fromFile_ or deleteIcon_.
    const struct {
        QPushButton*& button;
        int id, width;
        const char* text;
    } buttons[] = {{fromSelection_, ids_.fromSelection, 196, "選択範囲の画像をｱｲｺﾝに登録"},
                   {fromFile_, ids_.fromFile, 64, "参照..."},
                   {deleteIcon_, ids_.deleteIcon, 56, "削除"}};
    int x = buttonsAt.x();
    for (const auto& b : buttons) {
        b.button = new QPushButton(QString::fromUtf8(b.text), this);
        b.button->setAutoDefault(false);
        platform::setControlId(*b.button, b.id);
        b.button->setGeometry(x, buttonsAt.y(), b.width, 24);
        x += b.width + 6;
    }
    // An empty std::function throws when called, so a source that was not supplied makes the
    // button do nothing. A null image is dropped by addIcon.
    connect(fromSelection_, &QPushButton::clicked, this, [this] {
        if (sources_.selectionImage) addIcon(sources_.selectionImage());
    });
    connect(fromFile_, &QPushButton::clicked, this, [this] {
        if (sources_.iconFromFile) addIcon(sources_.iconFromFile());
    });
    connect(deleteIcon_, &QPushButton::clicked, this, [this] { deleteSelectedUserIcon(); });
}

// The lower check matters because a combo box reports -1 when it has no current item.
JQ::ColorSpec CustomIconDialog::labelItemColour(int n) {
    JQ::ColorSpec colour;
    if (n >= 0 && n < JQ::kButtonFaceColumns)
        colour.setRGB(JQ::kButtonFaceColours[n][0], JQ::kButtonFaceColours[n][1],
                      JQ::kButtonFaceColours[n][2]);
    else
        colour.setRGB(0, 0, 0);
    return colour;
}

void CustomIconDialog::fillStrip(bool shown, int32_t selected) {
    if (shown)
        strip_->setItems(sheet_.sheet(), sheet_.itemCount(), selected);
    else
        strip_->setItems(nullptr, 0, -1);
}

// Needs the controls that makeStripControls creates; before that the pointers are null.
void CustomIconDialog::enableStripControls(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{labelBox_, strip_, scrollBar_,
                                                            fromSelection_, fromFile_, deleteIcon_})
        control->setEnabled(enabled);
}

// The image is only drawn into a new icon and is freed on return. The derived dialog hears of it
// only if the sheet took the icon and was rebuilt.
void CustomIconDialog::addIcon(std::unique_ptr<JQ::FBitmap> image) {
    if (!image) return;
    if (sheet_.addUserIcon(*image)) userIconsChanged();
}

void CustomIconDialog::deleteSelectedUserIcon() {
    // No check is needed here: deleteUserIcon refuses a negative index and any item before the
    // first user icon.
    if (sheet_.deleteUserIcon(strip_->selectedItem())) userIconsChanged();
}

void CustomIconDialog::onNotify(uint32_t id, const platform::NotifyHeader&) {
    if (int(id) == ids_.strip)
        stripClicked();
    else
        otherNotify(id);
}

void CustomIconDialog::paintEvent(QPaintEvent* event) {
    CZudDialog::paintEvent(event);
    // The pointer is null until makeStripControls has run, and there is nothing to frame.
    if (!strip_) return;
    QPainter painter(this);
    const QRect strip = strip_->geometry();
    painter.setPen(palette().color(QPalette::Light));
    // This line touches the strip; the two frame lines below lie two and three pixels away from
    // it.
    painter.drawRect(strip.adjusted(-1, -1, 0, 0));
    // A sunken double frame around the strip with its scroll bar.
    const QRect both = strip.united(scrollBar_->geometry()).adjusted(-3, -3, 2, 2);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(both);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(both.adjusted(1, 1, -1, -1));
}
