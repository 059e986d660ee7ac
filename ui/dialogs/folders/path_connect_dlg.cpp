/*
 * Asks one question with three buttons: two store their answer in choice and accept, the third
 * rejects.
 */
#include "ui/dialogs/folders/path_connect_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/controls/control_id.h"

CPathConnectDlg::CPathConnectDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Lumicraft"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("ﾊﾟｽの連結方法を指定してください"), this), 0, 0, 1,
                    3);
    auto* straight = new QPushButton(QStringLiteral("直線"), this);
    platform::setControlId(*straight, kStraight);
    straight->setDefault(true);
    auto* curve = new QPushButton(QStringLiteral("曲線"), this);
    platform::setControlId(*curve, kCurve);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    platform::setControlId(*cancel, 2);
    grid->addWidget(straight, 1, 0);
    grid->addWidget(curve, 1, 1);
    grid->addWidget(cancel, 1, 2);
    connect(straight, &QPushButton::clicked, this, [this] {
        // Stored before accept(), so that whatever the closing sets off already finds the answer.
        choice = 0;
        accept();
    });
    connect(curve, &QPushButton::clicked, this, [this] {
        choice = 1;
        accept();
    });
    // Cancelling leaves choice at its starting 0, the same value as the straight line, so the
    // caller has to look at the dialog's result before reading it.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
