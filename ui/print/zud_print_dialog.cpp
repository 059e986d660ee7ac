/*
 * Asks for printer, page range and copies, or for the printer alone in the setup form, and makes
 * the confirmed printer the application's. The constructor loads the printer records in the same
 * order as the list rows, and edits stay in those records until done passes the selected one to
 * selectPrinter. Both OK and a close after changes go through done, which refuses to finish while
 * a number is invalid. Callers of the print form must also look at closedWithoutPrinting, since
 * such a close is reported as accepted too.
 */
#include "ui/print/zud_print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"

namespace {

// The numeric id serves as the object name, by which the control can be found; an empty text
// leaves the accessible name alone.
void identify(QWidget* widget, int id, const QString& text = {}) {
    widget->setObjectName(QString::number(id));
    if (!text.isEmpty()) widget->setAccessibleName(text);
}

QString printerStateText(QPrinter::PrinterState state) {
    switch (state) {
        case QPrinter::Idle:
            return QStringLiteral("準備完了");
        case QPrinter::Active:
            return QStringLiteral("印刷中");
        case QPrinter::Aborted:
            return QStringLiteral("中止");
        default:
            return QStringLiteral("エラー");
    }
}

// A whole number in min..max, or false.
bool readNumber(const QLineEdit* edit, int32_t min, int32_t max, int32_t& value) {
    bool ok = false;
    // Parsed as 64 bits so that an oversized entry is still compared with the limits before the
    // cast. Surrounding spaces are accepted, empty text is not, and value is untouched on failure.
    const qlonglong v = edit->text().trimmed().toLongLong(&ok);
    if (!ok || v < min || v > max) return false;
    value = int32_t(v);
    return true;
}

}  // namespace

// A page count below 1 is raised to 1, so the range 1..maxPage_ is never empty. Both forms build
// every control; the setup form hides some at the end, which keeps the getters and validate free
// of null checks.
FZudPrintDialog::FZudPrintDialog(int32_t maxPage, QWidget* parent, Form form)
    : QDialog(parent), maxPage_(std::max(1, maxPage)), form_(form) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(form == Form::kSetup ? QStringLiteral("ﾌﾟﾘﾝﾀの設定") : QStringLiteral("印刷"));
    auto* layout = new QVBoxLayout(this);

    auto* printerGroup = new QGroupBox(QStringLiteral("ﾌﾟﾘﾝﾀ"), this);
    identify(printerGroup, 1075, printerGroup->title());
    auto* grid = new QGridLayout(printerGroup);
    list_ = new QComboBox(printerGroup);
    identify(list_, kPrinterList, QStringLiteral("ﾌﾟﾘﾝﾀ名(&N):"));
    auto* properties = new QPushButton(QStringLiteral("ﾌﾟﾛﾊﾟﾃｨ(&P)..."), printerGroup);
    identify(properties, kProperties, properties->text());
    // Each caption's mnemonic leads to its field (and is shown underlined, not as "&").
    auto* printerCaption = new QLabel(QStringLiteral("ﾌﾟﾘﾝﾀ名(&N):"), printerGroup);
    printerCaption->setBuddy(list_);
    grid->addWidget(printerCaption, 0, 0);
    grid->addWidget(list_, 0, 1);
    grid->addWidget(properties, 0, 2);
    const std::pair<int, const char*> infoRows[] = {
        {1099, "状態 :"}, {1098, "種類 :"}, {1101, "場所 :"}, {1100, "ｺﾒﾝﾄ :"}};
    // Addresses of the member pointers, so the loop can create each label and store it in its
    // member. The order must match infoRows.
    QLabel** infoLabels[] = {&state_, &type_, &location_, &comment_};
    for (int i = 0; i < 4; ++i) {
        *infoLabels[i] = new QLabel(printerGroup);
        identify(*infoLabels[i], infoRows[i].first, QString::fromUtf8(infoRows[i].second));
        grid->addWidget(new QLabel(QString::fromUtf8(infoRows[i].second), printerGroup), i + 1, 0);
        grid->addWidget(*infoLabels[i], i + 1, 1);
    }
    toFile_ = new QCheckBox(QStringLiteral("ﾌｧｲﾙへ出力(&L)"), printerGroup);
    identify(toFile_, kPrintToFile, toFile_->text());
    grid->addWidget(toFile_, 5, 2);
    layout->addWidget(printerGroup);

    auto* rangeGroup = new QGroupBox(QStringLiteral("印刷範囲"), this);
    identify(rangeGroup, 1072, rangeGroup->title());
    auto* rangeGrid = new QGridLayout(rangeGroup);
    all_ = new QRadioButton(QStringLiteral("すべて(&A)"), rangeGroup);
    identify(all_, kAllPages, all_->text());
    range_ = new QRadioButton(QStringLiteral("ﾍﾟｰｼﾞ指定(&G)"), rangeGroup);
    identify(range_, kPageRange, range_->text());
    from_ = new QLineEdit(QString::number(1), rangeGroup);
    identify(from_, kFromPage, QStringLiteral("ﾍﾟｰｼﾞから(&F)"));
    to_ = new QLineEdit(QString::number(maxPage_), rangeGroup);
    identify(to_, kToPage, QStringLiteral("ﾍﾟｰｼﾞまで(&T)"));
    all_->setChecked(true);
    rangeGrid->addWidget(all_, 0, 0);
    rangeGrid->addWidget(range_, 1, 0);
    rangeGrid->addWidget(from_, 1, 1);
    auto* fromCaption = new QLabel(QStringLiteral("ﾍﾟｰｼﾞから(&F)"), rangeGroup);
    fromCaption->setBuddy(from_);
    rangeGrid->addWidget(fromCaption, 1, 2);
    rangeGrid->addWidget(to_, 1, 3);
    auto* toCaption = new QLabel(QStringLiteral("ﾍﾟｰｼﾞまで(&T)"), rangeGroup);
    toCaption->setBuddy(to_);
    rangeGrid->addWidget(toCaption, 1, 4);
    layout->addWidget(rangeGroup);

    auto* copiesGroup = new QGroupBox(QStringLiteral("印刷部数"), this);
    identify(copiesGroup, 1073, copiesGroup->title());
    auto* copiesForm = new QFormLayout(copiesGroup);
    copies_ = new QLineEdit(QString::number(1), copiesGroup);
    identify(copies_, kCopies, QStringLiteral("部数(&C):"));
    copiesForm->addRow(QStringLiteral("部数(&C):"), copies_);
    collate_ = new QCheckBox(QStringLiteral("部単位で印刷(&O)"), copiesGroup);
    identify(collate_, kCollate, collate_->text());
    collate_->setChecked(true);
    auto* collatePicture = new QLabel(copiesGroup);
    identify(collatePicture, 1086);
    copiesForm->addRow(collate_, collatePicture);
    layout->addWidget(copiesGroup);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    identify(ok, 1, ok->text());
    ok->setDefault(true);
    cancel_ = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    identify(cancel_, 2, cancel_->text());
    layout->addWidget(buttons);
    // QDialog::accept ends in the virtual done, so OK still passes through the validation there.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FZudPrintDialog::reject);

    // The application's printer selected, with its own settings.
    printers_ = platform::printerDirectory().printers();
    const std::optional<platform::PrinterRecord> current = platform::printerDeviceDefaults();
    int selected = 0;
    for (size_t i = 0; i < printers_.size(); ++i) {
        if (current && printers_[i].device == current->device) {
            // The application's record replaces the directory's so that settings already chosen
            // for this printer are kept. Without a matching device, row 0 is selected.
            printers_[i] = *current;
            selected = int(i);
        }
        list_->addItem(QString::fromStdString(printers_[i].device));
    }
    if (!printers_.empty()) list_->setCurrentIndex(selected);
    // Noted before the change signal is connected, so filling the list and selecting the initial
    // row do not count as a change by the user.
    notedPrinter_ = list_->currentText();
    showPrinterInfo();
    connect(list_, &QComboBox::currentIndexChanged, this, &FZudPrintDialog::onPrinterChanged);
    connect(properties, &QPushButton::clicked, this, &FZudPrintDialog::onProperties);
    properties->setEnabled(!printers_.empty());
    // The setup form chooses the printer only: no file, range or copies.
    if (form == Form::kSetup) {
        // The hidden fields keep their starting values, all pages and one copy, so validate still
        // passes in this form.
        toFile_->hide();
        rangeGroup->hide();
        copiesGroup->hide();
    }
}

// Also returns true when the user changed something and then used the close button, because reject
// turns that into an accepted result.
bool runPrinterSetup(QWidget* owner) {
    FZudPrintDialog dialog(1, owner, FZudPrintDialog::Form::kSetup);
    return dialog.exec() == QDialog::Accepted;
}

// Falls back to a static empty record when nothing is selected, so the returned reference is valid
// even with no printers. Otherwise it points into printers_ and lasts no longer than the dialog.
const platform::PrinterRecord& FZudPrintDialog::printer() const {
    static const platform::PrinterRecord none;
    const int index = list_->currentIndex();
    return index >= 0 && size_t(index) < printers_.size() ? printers_[size_t(index)] : none;
}

bool FZudPrintDialog::printToFile() const {
    return toFile_->isChecked();
}
bool FZudPrintDialog::allPages() const {
    return all_->isChecked();
}
// Unreadable or out-of-range text gives the first page, just as the all-pages choice does; toPage
// falls back to the last page in the same way.
int32_t FZudPrintDialog::fromPage() const {
    int32_t v = 1;
    return allPages() || !readNumber(from_, 1, maxPage_, v) ? 1 : v;
}
int32_t FZudPrintDialog::toPage() const {
    int32_t v = maxPage_;
    return allPages() || !readNumber(to_, 1, maxPage_, v) ? maxPage_ : v;
}
int FZudPrintDialog::copies() const {
    int32_t v = 1;
    return readNumber(copies_, 1, 9999, v) ? v : 1;
}
bool FZudPrintDialog::collate() const {
    return collate_->isChecked();
}

// From here on the cancel button reads as close, and reject keeps the choice instead of discarding
// it.
void FZudPrintDialog::markChanged() {
    settingsChanged_ = 1;
    cancel_->setText(QStringLiteral("閉じる"));
}

// The details are refreshed on each signal, but only a different name counts as a change. Going
// from one printer to another and back still counts, since the noted name follows each step.
void FZudPrintDialog::onPrinterChanged(int) {
    showPrinterInfo();
    if (list_->currentText() == notedPrinter_) return;
    notedPrinter_ = list_->currentText();
    markChanged();
}

// The driver's dialog works on a copy, so cancelling it leaves the record alone. Accepted settings
// are stored even when equal to the old ones, but only a real difference changes the cancel
// button. Nothing reaches the application until done.
void FZudPrintDialog::onProperties() {
    const int index = list_->currentIndex();
    if (index < 0 || size_t(index) >= printers_.size()) return;
    platform::PrinterRecord& record = printers_[size_t(index)];
    const platform::DeviceMode before = record.mode.value_or(platform::DeviceMode{});
    platform::DeviceMode after = before;
    if (!platform::printerDirectory().editSettings(record.device, after, this)) return;
    record.mode = after;
    if (!(after == before)) markChanged();
}

void FZudPrintDialog::showPrinterInfo() {
    const QPrinterInfo info = QPrinterInfo::printerInfo(list_->currentText());
    if (info.isNull()) {
        // The built-in PDF printer may be unknown to Qt, so its details are supplied here; any
        // other unknown name gets blank fields.
        const bool ours = list_->currentText() == QString::fromUtf8(platform::kPdfPrinterDevice);
        state_->setText(ours ? printerStateText(QPrinter::Idle) : QString());
        type_->setText(ours ? QStringLiteral("PDF") : QString());
        location_->setText(ours ? QString::fromStdString(printer().port) : QString());
        comment_->clear();
        return;
    }
    state_->setText(printerStateText(info.state()));
    type_->setText(info.makeAndModel());
    location_->setText(info.location());
    comment_->setText(info.description());
}

// Stops at the first bad field, names its limits and moves the focus there. With four pages, an
// end page of 5 brings the message for 1 to 4. The page fields are checked only when a range is
// chosen, the copies in every case.
bool FZudPrintDialog::validate() {
    int32_t v = 0;
    auto refuse = [this](QLineEdit* edit, int32_t min, int32_t max) {
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("%1 から %2 までの整数を入力してください。").arg(min).arg(max));
        edit->setFocus();
        return false;
    };
    if (range_->isChecked()) {
        if (!readNumber(from_, 1, maxPage_, v)) return refuse(from_, 1, maxPage_);
        if (!readNumber(to_, 1, maxPage_, v)) return refuse(to_, 1, maxPage_);
    }
    if (!readNumber(copies_, 1, 9999, v)) return refuse(copies_, 1, 9999);
    return true;
}

void FZudPrintDialog::done(int result) {
    if (result == QDialog::Accepted) {
        // Returning without calling QDialog::done keeps the dialog open for correction. The
        // printer is handed over before closing, so it is in effect when exec returns.
        if (!validate()) return;
        if (!printers_.empty()) platform::selectPrinter(printer());
    }
    QDialog::done(result);
}

// Also reached by Escape and the window's close box, so these follow the same rule as the button:
// a plain cancel while nothing has changed, otherwise a close that keeps the choice.
void FZudPrintDialog::reject() {
    if (!settingsChanged_) {
        QDialog::reject();
        return;
    }
    // "閉じる": the choice becomes the application's printer, nothing is printed.
    if (!validate()) return;
    // Set only after validation has passed; a refused close leaves it alone, and the user can
    // still correct the field and print with OK.
    closedWithoutPrinting = true;
    done(QDialog::Accepted);
}
