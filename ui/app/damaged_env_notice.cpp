#include "ui/app/damaged_env_notice.h"

#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include "app/env/damaged_env_files.h"

namespace {

// The message opens just after the main window was mapped, and a window manager may focus the
// main window only after the message is up (openbox does at every start). The main window is
// blocked by the message, so the keyboard would reach neither: while the message is shown, an
// activation of the main window goes on to it, as a message opened over an active window has it.
class NoticeKeepsActivation final : public QObject {
  public:
    NoticeKeepsActivation(QWidget& mainWindow, QWidget& notice)
        : QObject(&notice), mainWindow_(&mainWindow), notice_(&notice) {
        mainWindow.installEventFilter(this);
    }
    ~NoticeKeepsActivation() override {
        if (mainWindow_) mainWindow_->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == mainWindow_ && event->type() == QEvent::WindowActivate && notice_ &&
            notice_->isVisible())
            notice_->activateWindow();
        return false;
    }

  private:
    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> notice_;
};

}  // namespace

void showDamagedEnvFilesNotice(QWidget* mainWindow) {
    const std::vector<DamagedEnvFile> files = takeDamagedEnvFiles();
    if (files.empty()) return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Lumicraft"),
                                QString::fromStdString(damagedEnvFilesMessage(files)),
                                QMessageBox::Ok, mainWindow);
    box->setObjectName(QString::fromLatin1(kDamagedEnvNoticeName));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    if (mainWindow) new NoticeKeepsActivation(*mainWindow, *box);
}
