#include "imgcore/twain/sane_dsm/sane_dsm_ui.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

struct SaneSourceWindow::Impl {
    QDialog dialog;
};

SaneSourceWindow::SaneSourceWindow(const std::string& device, void* parent,
                                   std::function<void()> onScan, std::function<void()> onClose)
    : m_impl(std::make_unique<Impl>()) {
    QDialog& d = m_impl->dialog;
    // No parent: the caller's window is disabled while the source is enabled.
    (void)parent;
    d.setModal(false);
    d.setWindowTitle(QString::fromUtf8(device.c_str()));
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(QString::fromUtf8(device.c_str()), &d));
    auto* row = new QHBoxLayout;
    auto* scan = new QPushButton(QStringLiteral("Scan"), &d);
    auto* close = new QPushButton(QStringLiteral("Close"), &d);
    row->addWidget(scan);
    row->addWidget(close);
    layout->addLayout(row);
    QObject::connect(scan, &QPushButton::clicked, &d, [onScan] { onScan(); });
    QObject::connect(close, &QPushButton::clicked, &d, [onClose] { onClose(); });
    QObject::connect(&d, &QDialog::rejected, &d, [onClose] { onClose(); });
}

SaneSourceWindow::~SaneSourceWindow() = default;

void SaneSourceWindow::show() {
    m_impl->dialog.show();
}

void SaneSourceWindow::hide() {
    m_impl->dialog.hide();
}

bool saneDialogsPossible() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int saneChooseDevice(const std::vector<std::string>& names, int current) {
    QStringList items;
    for (const auto& n : names) items << QString::fromUtf8(n.c_str());
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(nullptr, QStringLiteral("Select Source"), QStringLiteral("Sources:"),
                              items, current < 0 ? 0 : current, false, &ok);
    return ok ? int(items.indexOf(chosen)) : -1;
}
