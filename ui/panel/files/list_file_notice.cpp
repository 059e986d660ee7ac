/*
 * Builds the two Japanese failure texts, a fixed sentence followed by the file's path, and shows a
 * text in a modal warning box that returns once the user closes it.
 */
#include "ui/panel/files/list_file_notice.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString nameOf(const std::filesystem::path& file) {
    // The path as it was passed in, folders included.
    return QString::fromStdString(file.string());
}

}  // namespace

QString listFileNotReadText(const std::filesystem::path& file) {
    return QString::fromUtf8("次のファイルを読み込めませんでした。\n\n") + nameOf(file);
}

QString listFileNotWrittenText(const std::filesystem::path& file) {
    return QString::fromUtf8("次のファイルに保存できませんでした。\n\n") + nameOf(file);
}

void tellListFileFailure(const QString& text) {
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Lumicraft"), text);
}
