/*
 * Asks one question with Qt's modal file dialog and returns the chosen path, empty after a cancel;
 * one shared asker, without state of its own, serves the callers.
 */
#include "ui/panel/colour/pages/sample_file_asker.h"

#include <QFileDialog>

namespace {

class DialogFileAsker : public SampleFileAsker {
  public:
    QString ask(QWidget* parent, const SampleFileQuestion& question) override {
        QFileDialog dialog(parent, question.title, question.folder,
                           question.filterDescription);  // the description names its pattern
        dialog.setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(question.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Qt adds this suffix to a typed name that has none, so a saved "skin" becomes "skin.YRC".
        dialog.setDefaultSuffix(question.defaultExtension);
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front();
    }
};

}  // namespace

SampleFileAsker& dialogFileAsker() {
    static DialogFileAsker asker;
    return asker;
}
