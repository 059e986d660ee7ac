#include "ui/colour/base/colour_filter_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

#include "filters/run/cfilter_dialog.h"
#include "ui/dialogs/dialog_item.h"

ColourFilterWindow::ColourFilterWindow(int32_t templateId, CFilterDialog& command,
                                       const QString& caption, QWidget* parent)
    : CZudDialog(templateId, parent), command_(command), previewTimer_([this] {
          previewTimer_.stop();
          previewTick();
      }) {
    // The command keeps the template's block; the window keeps only its position (its own
    // empty block would wipe the command's out under the same template id).
    remember = 0;
    setWindowTitle(caption);
}

void ColourFilterWindow::valueChanged() {
    previewTimer_.stop();
    if (previewOn()) previewTimer_.start(kPreviewDelayMs);
}

void ColourFilterWindow::restartPreview() {
    previewTimer_.start(kPreviewDelayMs);
}

void ColourFilterWindow::applyRecord(const void* record) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    command_.apply(record);
    QApplication::restoreOverrideCursor();
}

void ColourFilterWindow::addButtons(int y, int previewId, int resetId) {
    auto button = [this](const char* text, int id, QRect at) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setGeometry(at);
        setDialogItemId(*b, id);
        b->setAutoDefault(false);
        return b;
    };
    previewBox_ = new QCheckBox(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&P)"), this);
    const int previewWidth = std::max(96, previewBox_->sizeHint().width());
    previewBox_->setGeometry(8, y + 2, previewWidth, 18);
    setDialogItemId(*previewBox_, previewId);
    // The three buttons take 232 pixels at the right; a window too narrow for them beside the
    // box grows, so that the box's text is never covered.
    const int needed = 8 + previewWidth + 8 + 232;
    if (width() < needed) setFixedWidth(needed);
    const int w = width();
    resetButton_ = button("初期設定", resetId, QRect(w - 232, y, 72, 22));
    okButton_ = button("OK", kIdOk, QRect(w - 156, y, 72, 22));
    okButton_->setDefault(true);
    cancelButton_ = button("ｷｬﾝｾﾙ", kIdCancel, QRect(w - 80, y, 72, 22));
    connect(okButton_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { OnCancel(); });
}

ColourValueRow ColourFilterWindow::addValueRow(const char* label, int x, int y, int sliderId,
                                               int editId, int low, int high, int maxChars,
                                               std::function<void(int)> onSlider,
                                               std::function<void(const QString&)> onEdit) {
    auto* text = new QLabel(QString::fromUtf8(label), this);
    text->setGeometry(x, y + 2, 64, 18);
    ColourValueRow row;
    row.slider = new QSlider(Qt::Horizontal, this);
    row.slider->setRange(low, high);
    row.slider->setSingleStep(1);
    row.slider->setPageStep(10);
    row.slider->setGeometry(x + 66, y, 150, 22);
    setDialogItemId(*row.slider, sliderId);
    row.edit = new QLineEdit(this);
    row.edit->setMaxLength(maxChars);
    row.edit->setGeometry(x + 222, y, 44, 20);
    setDialogItemId(*row.edit, editId);
    QSlider* slider = row.slider;
    QLineEdit* edit = row.edit;
    connect(slider, &QSlider::valueChanged, this, [this, onSlider](int value) {
        if (!updating_) onSlider(value);
    });
    connect(slider, &QSlider::sliderReleased, this, [edit] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
    connect(edit, &QLineEdit::textEdited, this, [this, onEdit](const QString& value) {
        if (!updating_) onEdit(value);
    });
    return row;
}

void ColourFilterWindow::showValue(const ColourValueRow& row, int value, bool typed) {
    const bool was = updating_;
    updating_ = true;
    row.slider->setValue(value);
    // While typing, the edit keeps what it holds ("-", "") as long as that reads as the
    // value; only a clamped value is written back.
    const QString text = QString::number(value);
    if (typed ? colourEditValue(row.edit->text(), -1000000, 1000000) != value
              : row.edit->text() != text)
        row.edit->setText(text);
    updating_ = was;
}

bool ColourFilterWindow::resetHasFocus() const {
    return resetButton_ && focusWidget() == resetButton_;
}

void ColourFilterWindow::OnOK() {
    previewTimer_.stop();
    command_.ok = 1;
    CZudDialog::OnOK();
}

void ColourFilterWindow::OnCancel() {
    previewTimer_.stop();
    command_.ok = 0;
    CZudDialog::OnCancel();
}

void ColourFilterWindow::done(int result) {
    const bool closing = isVisible();
    CZudDialog::done(result);
    // The confirmed record goes into the store as the command's block, so that the runner's next
    // set-up, and the next start of the program, bring it back.
    if (!closing || !command_.remember || !command_.ok) return;
    if (DialogDataList* store = dialogStore()) command_.storeDialogData(*store);
}

int colourEditValue(const QString& text, int low, int high) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    int64_t value = 0;
    for (; i < t.size() && t[i].isDigit() && value < 1000000; ++i)
        value = value * 10 + t[i].digitValue();
    if (negative) value = -value;
    return static_cast<int>(std::clamp<int64_t>(value, low, high));
}
