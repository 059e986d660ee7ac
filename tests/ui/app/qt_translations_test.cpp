// Qt's own texts in Japanese once its translations are loaded, and English without them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <fstream>
#include <memory>

#include "ui/app/qt_translations.h"

namespace {

// Loads Qt's translation file into the running test application and reads texts back through a
// real button box and the "QFileDialog" translation context. Both tests share one application
// object, so the first must remove its translator before the second can expect English.
struct ButtonTexts {
    QString open, cancel;
};

ButtonTexts standardButtonTexts() {
    QDialogButtonBox box(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    // The box owns its buttons and deletes them on return; the texts are copied out as strings
    // first.
    return {box.button(QDialogButtonBox::Open)->text(),
            box.button(QDialogButtonBox::Cancel)->text()};
}

// With no translator that knows the text, translate() returns the source text itself, so "Look
// in:" comes back unchanged.
QString fileDialogText(const char* english) {
    return QCoreApplication::translate("QFileDialog", english);
}

TEST(QtTranslations, StandardButtonsAndTheFileDialogSpeakJapanese) {
    QCoreApplication& app = *QCoreApplication::instance();
    // The texts the Debian package's qtbase_ja gives.
    std::unique_ptr<QTranslator> loaded(installQtTranslations(app));
    ASSERT_NE(loaded, nullptr) << "qtbase_ja.qm of qt6-translations-l10n (scripts/packages.txt)";
    // The second call must return the pointer already held in loaded, which stays its one owner.
    EXPECT_EQ(installQtTranslations(app), loaded.get()) << "loaded once";
    const ButtonTexts texts = standardButtonTexts();
    EXPECT_EQ(texts.open.toStdString(), "開く");
    EXPECT_EQ(texts.cancel.toStdString(), "キャンセル");
    EXPECT_EQ(fileDialogText("Look in:").toStdString(), "アドレス:");
    EXPECT_EQ(fileDialogText("Files of type:").toStdString(), "ファイルの種類:");

    // Deleting the translator takes it out of the application again.
    loaded.reset();
    EXPECT_EQ(standardButtonTexts().cancel.toStdString(), "Cancel");
}

TEST(QtTranslations, AMissingOrDamagedFileLeavesQtInEnglish) {
    QCoreApplication& app = *QCoreApplication::instance();
    QTemporaryDir empty;
    EXPECT_EQ(installQtTranslations(app, empty.path()), nullptr) << "no file";
    QTemporaryDir damaged;
    // The stream is a temporary, closed before the next statement tries to load the file.
    std::ofstream(damaged.filePath("qtbase_ja.qm").toStdString(), std::ios::binary)
        << "not a translation file";
    EXPECT_EQ(installQtTranslations(app, damaged.path()), nullptr) << "a damaged file";
    EXPECT_EQ(installQtTranslations(app, empty.filePath("nowhere")), nullptr) << "no folder";
    // Read after all three failed installs, so a translator left behind by any of them would show
    // here.
    const ButtonTexts texts = standardButtonTexts();
    EXPECT_EQ(texts.open.toStdString(), "Open");
    EXPECT_EQ(texts.cancel.toStdString(), "Cancel");
    EXPECT_EQ(fileDialogText("Look in:").toStdString(), "Look in:");
}

}  // namespace
