#pragma once
// The folder picker: the open dialog (never the platform's native one, so that it can be
// adjusted) with the caller's filter, its file-name field disabled so that only folders are
// browsed, and its accept button reading "OK". The answer is the folder of the selection.

#include <QFileDialog>
#include <QString>

class CDirSelectDlg : public QFileDialog {
  public:
    // filter in the framework's form: "Text|pattern|Text|pattern||".
    CDirSelectDlg(const QString& fileName, const QString& filter, QWidget* parent = nullptr);
    // The folder of the path chosen, ending in "/"; empty before a confirmed run.
    QString folder() const;

    // Qt name filters of a framework filter ("すべてのファイル形式|*.*|..." pairs).
    static QStringList nameFiltersOf(const QString& filter);
    // The drive and directory of a path, ending in "/" ("/x/Filters/a.8bf" gives "/x/Filters/").
    static QString folderOf(const QString& path);
};

// Runs the picker from the folder; the chosen folder, or empty on Cancel.
QString pickFolder(QWidget* owner, const QString& title, const QString& start);
