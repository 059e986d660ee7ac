/*
 * Builds the two Qt dialogs of the source and hides Qt behind plain C++ types. The scan window
 * only reports clicks through the two callbacks it is given; scanning and taking the window down
 * are left to its owner. The device list runs modally and returns an index. Both need a running
 * QApplication, which saneDialogsPossible tests first.
 */
#include "imgcore/twain/sane_dsm/sane_dsm_ui.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The dialogs' texts, in the half-width katakana of the program's own dialogs.
constexpr const char* kSaneSelectTitle = "ｿｰｽの選択";
constexpr const char* kSaneSourcesLabel = "ｿｰｽ:";
constexpr const char* kSaneSelectButton = "選択";
constexpr const char* kSaneCancelButton = "ｷｬﾝｾﾙ";
constexpr const char* kSaneScanWindowTitle = "ｽｷｬﾅ";
constexpr const char* kSaneSourceLabel = "ｿｰｽ: ";  // followed by the device's name
constexpr const char* kSaneScanButton = "ｽｷｬﾝ";
constexpr const char* kSaneCloseButton = "閉じる";

}  // namespace

struct SaneSourceWindow::Impl {
    // Held by value: the labels, buttons and layouts are its children and are deleted with it.
    QDialog dialog;
};

SaneSourceWindow::SaneSourceWindow(const std::string& device, void* parent,
                                   std::function<void()> onScan, std::function<void()> onClose)
    : m_impl(std::make_unique<Impl>()) {
    QDialog& d = m_impl->dialog;
    // No parent: the caller's window is disabled while the source is enabled.
    (void)parent;
    d.setModal(false);
    // Worded as the program's own windows are: the device's name is the one thing not translated.
    d.setWindowTitle(QString::fromUtf8(kSaneScanWindowTitle));
    auto* layout = new QVBoxLayout(&d);
    auto* source =
        new QLabel(QString::fromUtf8(kSaneSourceLabel) + QString::fromUtf8(device.c_str()), &d);
    source->setObjectName(QStringLiteral("saneSource"));
    layout->addWidget(source);
    auto* row = new QHBoxLayout;
    auto* scan = new QPushButton(QString::fromUtf8(kSaneScanButton), &d);
    auto* close = new QPushButton(QString::fromUtf8(kSaneCloseButton), &d);
    scan->setObjectName(QStringLiteral("saneScan"));
    close->setObjectName(QStringLiteral("saneClose"));
    row->addWidget(scan);
    row->addWidget(close);
    layout->addLayout(row);
    // With the dialog as context, the connections end when it is destroyed. A click on close does
    // not hide the window.
    QObject::connect(scan, &QPushButton::clicked, &d, [onScan] { onScan(); });
    QObject::connect(close, &QPushButton::clicked, &d, [onClose] { onClose(); });
    // Escape and the title bar's close button arrive as rejected, so they report the same close
    // request as the button.
    QObject::connect(&d, &QDialog::rejected, &d, [onClose] { onClose(); });
}

// Defined here because unique_ptr needs the complete Impl to delete it.
SaneSourceWindow::~SaneSourceWindow() = default;

void SaneSourceWindow::show() {
    m_impl->dialog.show();
}

void SaneSourceWindow::hide() {
    m_impl->dialog.hide();
}

bool saneDialogsPossible() {
    // No application object, or one without widgets, casts to null and gives false.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int saneChooseDevice(const std::vector<std::string>& names, int current) {
    QStringList items;
    for (const auto& n : names) items << QString::fromUtf8(n.c_str());
    QInputDialog dialog;
    dialog.setObjectName(QStringLiteral("saneSourceList"));
    dialog.setWindowTitle(QString::fromUtf8(kSaneSelectTitle));
    dialog.setLabelText(QString::fromUtf8(kSaneSourcesLabel));
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // An index outside the list falls back to the first name, and so does a negative one.
    if (!items.isEmpty()) dialog.setTextValue(items.value(current < 0 ? 0 : current, items[0]));
    dialog.setOkButtonText(QString::fromUtf8(kSaneSelectButton));
    dialog.setCancelButtonText(QString::fromUtf8(kSaneCancelButton));
    if (dialog.exec() != QDialog::Accepted) return -1;
    // The list is looked up by text, so of two equal names the first index is returned.
    return int(items.indexOf(dialog.textValue()));
}
