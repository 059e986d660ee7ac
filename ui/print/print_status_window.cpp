/*
 * Shows the progress of a print job and collects the user's cancel. The button sets a flag and
 * nothing more; the job stops when its loop next calls keepGoing and gets false.
 */
#include "ui/print/print_status_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PrintStatusWindow::PrintStatusWindow(const QString& jobName, const QString& deviceName,
                                     const QString& statusText) {
    setWindowTitle(QStringLiteral("印刷"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(jobName, this));
    layout->addWidget(new QLabel(deviceName, this));
    layout->addWidget(new QLabel(statusText, this));
    page_ = new QLabel(this);
    layout->addWidget(page_);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("2"));
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
}

void PrintStatusWindow::showPage(int32_t page) {
    // Shown unsigned, so a page number above the signed range does not appear as negative.
    page_->setText(QStringLiteral("ﾍﾟｰｼﾞ %1").arg(uint32_t(page)));
}

QString PrintStatusWindow::pageText() const {
    return page_->text();
}

bool PrintStatusWindow::keepGoing() {
    // Runs first so that a click still waiting in the queue sets the flag before it is read.
    // Nothing here clears the flag again.
    QCoreApplication::processEvents();
    return !cancelled_;
}
