#include "ui/panel/colour/pages/texture_folder_picker.h"

#include <QDir>
#include <QFileInfo>

#include "ui/dialogs/folders/dir_select_dlg.h"
#include "ui/panel/colour/pages/texture_box_base.h"

namespace {

class DirSelectFolderAsker : public TextureFolderAsker {
  public:
    QString askFolder(QWidget* parent, const QString& title, const QString& folder,
                      const QString& filters) override {
        // One full-width space as the name: confirming in a folder without choosing a file is
        // accepted, and the page keeps only the folder of what comes back.
        CDirSelectDlg dialog(QStringLiteral("　"), filters, parent);
        dialog.setWindowTitle(title);
        if (!folder.isEmpty()) dialog.setDirectory(folder);
        if (dialog.exec() != QDialog::Accepted) return {};
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) return {};
        // The page keeps the folder of the answer: a folder itself is answered as its inside.
        const QFileInfo answer(chosen.front());
        return answer.isDir() ? QDir(chosen.front()).filePath(QStringLiteral("　"))
                              : chosen.front();
    }
};

}  // namespace

void installTextureFolderPicker() {
    static DirSelectFolderAsker asker;
    setTextureFolderAsker(&asker);
}
