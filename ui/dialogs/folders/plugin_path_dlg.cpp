/*
 * Shows two folder groups filled from the preferences and writes them back on OK only. A group has
 * the same index in the three widget arrays, and enableFolder() and browse() take that index. The
 * preferences object is held by reference and has to outlive the dialog.
 */
#include "ui/dialogs/folders/plugin_path_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/prefs/zud_regist.h"
#include "platform/controls/control_id.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/folders/dir_select_dlg.h"

CPluginPath::CPluginPath(CZudRegist& regist, QWidget* parent)
    : QDialog(parent), picker(pickFolder), regist_(regist) {
    setWindowTitle(QStringLiteral("ﾌﾟﾗｸﾞｲﾝﾌｫﾙﾀﾞの設定"));
    auto* grid = new QGridLayout(this);
    const char* const groups[] = {"ﾌｫﾙﾀﾞ1の設定", "ﾌｫﾙﾀﾞ2の設定"};
    const char* const enables[] = {"ﾌｫﾙﾀﾞ1を有効にする(&E)", "ﾌｫﾙﾀﾞ2を有効にする(&E)"};
    const int folderIds[] = {kFolder1, kFolder2}, enableIds[] = {kEnable1, kEnable2},
              browseIds[] = {kBrowse1, kBrowse2};
    const std::string* names[] = {&regist.pluginDirName1, &regist.pluginDirName2};
    const int32_t flags[] = {regist.pluginDirEnable1, regist.pluginDirEnable2};
    for (int i = 0; i < 2; ++i) {
        auto* group = new QGroupBox(QString::fromUtf8(groups[i]), this);
        auto* inner = new QGridLayout(group);
        enables_[i] = new QCheckBox(QString::fromUtf8(enables[i]), group);
        platform::setControlId(*enables_[i], enableIds[i]);
        folders_[i] = new QLineEdit(QString::fromStdString(*names[i]), group);
        // Text reaches the field from the preferences or from browse() only, so the length test
        // there covers every newly chosen folder.
        folders_[i]->setReadOnly(true);
        platform::setControlId(*folders_[i], folderIds[i], QString());
        browse_[i] = new QPushButton(QStringLiteral("ﾌｫﾙﾀﾞ参照"), group);
        platform::setControlId(*browse_[i], browseIds[i]);
        inner->addWidget(enables_[i], 0, 0, 1, 2);
        inner->addWidget(folders_[i], 1, 0);
        inner->addWidget(browse_[i], 1, 1);
        grid->addWidget(group, i, 0);
        enables_[i]->setChecked(flags[i] != 0);
        // setChecked() does not raise clicked, so the first enabled state is set by hand.
        enableFolder(i);
        connect(enables_[i], &QCheckBox::clicked, this, [this, i] { enableFolder(i); });
        connect(browse_[i], &QPushButton::clicked, this, [this, i] { browse(i); });
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    platform::setControlId(*ok, 1);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    platform::setControlId(*cancel, 2);
    grid->addWidget(ok, 0, 1, Qt::AlignTop);
    grid->addWidget(cancel, 1, 1, Qt::AlignTop);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CPluginPath::enableFolder(int folder) {
    const bool on = enables_[folder]->isChecked();
    folders_[folder]->setEnabled(on);
    browse_[folder]->setEnabled(on);
}

void CPluginPath::browse(int folder) {
    // Without a picker the button does nothing.
    if (!picker) return;
    const QString chosen =
        picker(this, QStringLiteral("ﾌﾟﾗｸﾞｲﾝﾌｫﾙﾀﾞの選択"), folders_[folder]->text());
    // An empty answer means Cancel, and the folder shown stays.
    if (chosen.isEmpty()) return;
    // The preferences keep a folder of at most 259 bytes; a longer one is refused whole, since a
    // cut path would name another folder.
    if (size_t(chosen.toStdString().size()) > CZudRegist::kMaxFolderText) {
        // The limit counts UTF-8 bytes, not characters: 90 kana take 270 bytes and are refused.
        // The field keeps its former folder.
        showDialogMessage(
            this, QStringLiteral("ﾌｫﾙﾀﾞ名が長すぎます。259 ﾊﾞｲﾄ以内のﾌｫﾙﾀﾞを指定してください。"));
        return;
    }
    folders_[folder]->setText(chosen);
}

void CPluginPath::accept() {
    // Everything is stored before reload runs, because the scan it starts has to see the new
    // preferences. A folder that is switched off is stored with its text like the other.
    regist_.pluginDirEnable1 = enables_[0]->isChecked() ? 1 : 0;
    regist_.pluginDirEnable2 = enables_[1]->isChecked() ? 1 : 0;
    regist_.pluginDirName1 = folders_[0]->text().toStdString();
    regist_.pluginDirName2 = folders_[1]->text().toStdString();
    if (reload) reload();
    QDialog::accept();
}
