#include "ui/app/damaged_env_notice.h"

#include <QMessageBox>
#include <QString>

#include "app/env/damaged_env_files.h"

void showDamagedEnvFilesNotice(QWidget* mainWindow) {
    const std::vector<DamagedEnvFile> files = takeDamagedEnvFiles();
    if (files.empty()) return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Lumicraft"),
                                QString::fromStdString(damagedEnvFilesMessage(files)),
                                QMessageBox::Ok, mainWindow);
    box->setObjectName(QString::fromLatin1(kDamagedEnvNoticeName));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
