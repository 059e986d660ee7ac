/*
 * Asks for the path of a pen sample file through one modal dialog shared by opening and saving,
 * and passes failure texts on to the list file notices. Cancelling gives an empty optional, so
 * callers must test the result before using it.
 */
#include "ui/panel/pen/pen_sample_dialogs.h"

#include <QFileDialog>

#include "ui/panel/files/list_file_notice.h"

namespace {

std::optional<std::filesystem::path> askPenSampleFile(QWidget* parent, bool save) {
    QFileDialog dialog(parent, QString::fromUtf8(save ? "ﾍﾟﾝｻﾝﾌﾟﾙ保存" : "ﾍﾟﾝｻﾝﾌﾟﾙ読み込み"));
    dialog.setNameFilter(QString::fromUtf8("ﾍﾟﾝｻﾝﾌﾟﾙ(*.YRP)"));
    // Added to a typed name that has no extension.
    dialog.setDefaultSuffix(QStringLiteral("YRP"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a save name a file that does not exist yet.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}

}  // namespace

std::optional<std::filesystem::path> PenSampleDialogs::askPenSamplesToOpen() {
    return askPenSampleFile(parent_, false);
}

std::optional<std::filesystem::path> PenSampleDialogs::askPenSamplesToSave() {
    return askPenSampleFile(parent_, true);
}

void PenSampleDialogs::tellPenSamplesNotRead(const std::filesystem::path& file) {
    tellListFileFailure(listFileNotReadText(file));
}

void PenSampleDialogs::tellPenSamplesNotWritten(const std::filesystem::path& file) {
    tellListFileFailure(listFileNotWrittenText(file));
}
