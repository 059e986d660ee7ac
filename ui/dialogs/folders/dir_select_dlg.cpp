/*
 * Runs Qt's own file dialog with its name field disabled and cuts the selection down to its
 * folder: pickFolder() builds and runs it, then folder() reads the selected path and folderOf()
 * drops its last part.
 */
#include "ui/dialogs/folders/dir_select_dlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

CDirSelectDlg::CDirSelectDlg(const QString& fileName, const QString& filter, QWidget* parent)
    : QFileDialog(parent) {
    // The non-native dialog is made of Qt widgets, which is what lets findChildren() below reach
    // the name field.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(nameFiltersOf(filter));
    setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
    selectFile(fileName);
    // Only folders are chosen: the name typed stays the caller's.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setEnabled(false);
}

QStringList CDirSelectDlg::nameFiltersOf(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes the parts two by two and stops at the empty text that the closing bars leave:
    // "A|*.x;*.y||" gives the single filter "A (*.x *.y)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out;
}

QString CDirSelectDlg::folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a.8bf" gives "/", and a path without a slash gives an empty string.
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString CDirSelectDlg::folder() const {
    const QStringList chosen = selectedFiles();
    return chosen.isEmpty() ? QString() : folderOf(chosen.front());
}

QString pickFolder(QWidget* owner, const QString& title, const QString& start) {
    CDirSelectDlg dialog(QStringLiteral("　"),
                         QStringLiteral("すべてのファイル形式|*.*|ﾌﾟﾗｸﾞｲﾝ |*.8BF||"), owner);
    dialog.setWindowTitle(title);
    if (!start.isEmpty()) dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.folder();
}
