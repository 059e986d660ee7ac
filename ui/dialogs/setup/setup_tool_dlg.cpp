/*
 * Runs the page for the tool box rows and the cursor look, which keep their state in two different
 * ways. The row groups and the book tools flag live in rows_ and booksApart_, which the handlers
 * keep current. The brush and selection members only seed the buttons in showChecks; from then on
 * the buttons hold the state, and the previews and writeBack read it there. A row change goes
 * through fillRows, which lets setupFillToolRows settle clashes and then rebuilds the four lists.
 */
#include "ui/dialogs/setup/setup_tool_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/prefs/zud_regist.h"
#include "platform/controls/control_id.h"
#include "ui/dialogs/setup/setup_cursor_pictures.h"
#include "ui/dialogs/setup/setup_rules.h"

namespace {

// The index is the group number kept in rows_ and in the record, so reordering these names would
// change what saved values mean.
const char* const kToolGroupNames[4] = {"描画編集ﾂｰﾙ", "ｵﾌﾟｼｮﾝﾂｰﾙ", "ﾌﾞﾗｼﾂｰﾙ", "ｶﾗｰﾂｰﾙ"};
const char* const kToolRowNames[4] = {"１段目", "２段目", "３段目", "４段目"};

// A null widget or one that is not a button counts as unticked.
bool toolChecked(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && b->isChecked();
}

void toolCheck(QWidget* w, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(on);
}

// The picture centred in the preview, on white inside a 2-pixel margin.
void toolPreview(QLabel* preview, int pictureId) {
    QPixmap face(preview->size());
    face.fill(preview->palette().color(QPalette::Window));
    QPainter p(&face);
    // In a 56 x 56 label this covers pixels 2 to 53 and its integer centre is 27, so the picture's
    // corner lands at 3, 3. The offset of 24 suits a picture 48 pixels wide and high.
    const QRect inner = face.rect().adjusted(2, 2, -2, -2);
    p.fillRect(inner, Qt::white);
    const QPoint centre = inner.center();
    p.drawImage(centre - QPoint(24, 24), setupCursorPicture(pictureId));
    // The painter must release the pixmap before the label takes it.
    p.end();
    preview->setPixmap(face);
}

}  // namespace

CSetupToolDlg::CSetupToolDlg(const CZudRegist& regist, QWidget* parent)
    : CSetupPage(kTemplateId, QStringLiteral("ﾂｰﾙの表示"), parent) {
    // The record's toolBox holds the four row groups in elements 0 to 3 and the book tools flag in
    // element 4.
    for (size_t i = 0; i < 4; ++i) rows_[i] = regist.toolBox[i];
    booksApart_ = regist.toolBox[4];
    brushType_ = regist.mouseBrushType;
    brushSize_ = regist.mouseBrushSize;
    brushShow_ = regist.mouseBrushShow;
    selectType_ = regist.mouseSelectType;

    auto* layout = new QGridLayout(this);
    auto* box = new QGroupBox(QStringLiteral("ﾂｰﾙﾎﾞｯｸｽの表示"), this);
    auto* boxLayout = new QGridLayout(box);
    const int rowIds[4] = {kRow1, kRow2, kRow3, kRow4};
    for (size_t i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kToolRowNames[i]), box);
        auto* list = new QComboBox(this);
        platform::setControlId(*list, rowIds[i], label->text());
        label->setBuddy(list);
        boxLayout->addWidget(label, int(i), 0);
        boxLayout->addWidget(list, int(i), 1);
        lists_[i] = list;
        connect(list, &QComboBox::activated, this, [this, i](int index) {
            // The group comes from the item's data because list positions differ from group
            // numbers once a lower row offers fewer groups. Choosing group 2 in the first row of
            // {0, 1, 2, 3} gives {2, 1, 2, 3}, which fillRows settles as {2, 1, 0, 3}.
            rows_[i] = lists_[i]->itemData(index).toInt();
            fillRows();
        });
    }
    QAbstractButton* apart = addCheck(kBooksApart, "ﾌﾞｯｸﾂｰﾙをﾂｰﾙﾎﾞｯｸｽから分離する");
    boxLayout->addWidget(apart, 4, 0, 1, 2);
    layout->addWidget(box, 0, 0, 1, 2);

    auto* brush = new QGroupBox(QStringLiteral("ﾌﾞﾗｼﾂｰﾙ関連"), this);
    auto* select = new QGroupBox(QStringLiteral("選択ﾂｰﾙ関連"), this);
    layout->addWidget(brush, 1, 0);
    layout->addWidget(select, 1, 1);
    QAbstractButton* brushStandard = addRadio(kBrushStandard, "標準");
    QAbstractButton* brushFine = addRadio(kBrushFine, "精細");
    QAbstractButton* brushSize = addCheck(kBrushSize, "ﾌﾞﾗｼｻｲｽﾞ");
    QAbstractButton* brushAlways = addCheck(kBrushAlways, "常時表示");
    QAbstractButton* selectStandard = addRadio(kSelectStandard, "標準");
    QAbstractButton* selectFine = addRadio(kSelectFine, "精細");
    // The two pairs of radio buttons are separate groups though they share the page.
    auto* brushGroup = new QButtonGroup(this);
    brushGroup->addButton(brushStandard);
    brushGroup->addButton(brushFine);
    auto* selectGroup = new QButtonGroup(this);
    selectGroup->addButton(selectStandard);
    selectGroup->addButton(selectFine);
    brushPreview_ = new QLabel(this);
    brushPreview_->setFixedSize(56, 56);
    platform::setControlId(*brushPreview_, kBrushPreview, QString());
    selectPreview_ = new QLabel(this);
    selectPreview_->setFixedSize(56, 56);
    platform::setControlId(*selectPreview_, kSelectPreview, QString());
    auto* brushLayout = new QVBoxLayout(brush);
    for (QWidget* w : std::initializer_list<QWidget*>{brushStandard, brushFine, brushSize,
                                                      brushAlways, brushPreview_})
        brushLayout->addWidget(w);
    auto* selectLayout = new QVBoxLayout(select);
    for (QWidget* w : std::initializer_list<QWidget*>{selectStandard, selectFine, selectPreview_})
        selectLayout->addWidget(w);
    selectLayout->addStretch();

    connect(apart, &QAbstractButton::clicked, this, [this](bool on) { booksApart_ = on; });
    // These clicks only redraw; the choice itself stays in the buttons until writeBack.
    for (QAbstractButton* b : {brushStandard, brushFine})
        connect(b, &QAbstractButton::clicked, this, [this] { drawBrushPreview(); });
    connect(brushSize, &QAbstractButton::clicked, this, [this](bool on) {
        // Greying keeps the tick, so the earlier choice is still there when the size is shown
        // again.
        item(kBrushAlways)->setEnabled(on);
        drawBrushPreview();
    });
    for (QAbstractButton* b : {selectStandard, selectFine})
        connect(b, &QAbstractButton::clicked, this, [this] { drawSelectPreview(); });
    // Both calls need the controls in place: fillRows dereferences lists_, and showChecks calls
    // setEnabled on a looked-up item.
    fillRows();
    showChecks();
}

// Upper rows win a clash, and the settled groups are stored back in rows_. Neither clear nor
// setCurrentIndex emits activated, so rebuilding the lists from that signal's handler does not
// recurse.
void CSetupToolDlg::fillRows() {
    const SetupToolRows filled = setupFillToolRows(rows_);
    rows_ = filled.groups;
    for (size_t i = 0; i < 4; ++i) {
        QComboBox* list = lists_[i];
        list->clear();
        for (int32_t group : filled.choices[i])
            list->addItem(QString::fromUtf8(kToolGroupNames[group]), group);
        // findData finds a match because each row's choices include the group it holds.
        list->setCurrentIndex(list->findData(rows_[i]));
    }
}

void CSetupToolDlg::showChecks() {
    toolCheck(item(kBooksApart), booksApart_ != 0);
    // Only 1 means fine; any other stored value shows as standard. Ticking one button of an
    // exclusive group unticks the other.
    toolCheck(item(brushType_ == 1 ? kBrushFine : kBrushStandard), true);
    toolCheck(item(kBrushSize), brushSize_ == 1);
    toolCheck(item(kBrushAlways), brushShow_ == 1);
    // "常時表示" shows the size always: it means nothing while the size is not shown, from the
    // start as after a click on "ﾌﾞﾗｼｻｲｽﾞ".
    item(kBrushAlways)->setEnabled(brushSize_ == 1);
    toolCheck(item(selectType_ == 1 ? kSelectFine : kSelectStandard), true);
    drawBrushPreview();
    drawSelectPreview();
}

// Reads the buttons, so the result follows clicks before anything is written back. With standard
// chosen, ticking the size gives 665 and unticking it gives 666.
int CSetupToolDlg::brushPicture() const {
    const bool fine = toolChecked(item(kBrushFine));
    if (toolChecked(item(kBrushSize))) return fine ? 667 : 665;
    return fine ? 2962 : 666;
}

// The fine selection uses picture 2962, the same one as the fine brush without its size.
int CSetupToolDlg::selectPicture() const {
    return toolChecked(item(kSelectFine)) ? 2962 : 2963;
}

void CSetupToolDlg::drawBrushPreview() {
    toolPreview(brushPreview_, brushPicture());
}

void CSetupToolDlg::drawSelectPreview() {
    toolPreview(selectPreview_, selectPicture());
}

void CSetupToolDlg::resetDefaults() {
    // Each group stands in the row of its own number; with no clash to settle, fillRows keeps this
    // order.
    rows_ = {0, 1, 2, 3};
    booksApart_ = 0;
    brushType_ = 0;
    brushSize_ = 1;
    brushShow_ = 0;
    selectType_ = 0;
    fillRows();
    showChecks();
}

void CSetupToolDlg::writeBack(CZudRegist& regist) const {
    for (size_t i = 0; i < 4; ++i) regist.toolBox[i] = rows_[i];
    regist.toolBox[4] = booksApart_;
    // These four come from the buttons because clicks do not update their members. Only 0 or 1 is
    // written, and a ticked "常時表示" is written as 1 even while greyed.
    regist.mouseBrushType = toolChecked(item(kBrushFine)) ? 1 : 0;
    regist.mouseBrushSize = toolChecked(item(kBrushSize)) ? 1 : 0;
    regist.mouseBrushShow = toolChecked(item(kBrushAlways)) ? 1 : 0;
    regist.mouseSelectType = toolChecked(item(kSelectFine)) ? 1 : 0;
}
