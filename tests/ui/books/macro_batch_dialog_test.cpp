// The batch dialog (offscreen): its 548-byte block against a tiny writer, the enabling of the
// source and save parts, the output formats' mapping onto the save options, and a Cancel that
// leaves the application's option sets as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/io/library_handlers.h"
#include "app/native/zjx_io.h"
#include "ui/books/macro/macro_batch_dialog.h"

namespace {

// The block as the layout gives it: seven int32 values, then the two 260-byte folders.
std::vector<uint8_t> batchBlock(std::array<int32_t, 7> values, const std::string& from,
                                const std::string& to, bool terminated = true) {
    // With 'x' as filler the source folder's 260 bytes hold no NUL, which is the unterminated case
    // that loadBlock must refuse.
    std::vector<uint8_t> block(548, terminated ? 0 : 'x');
    // The values are written byte by byte, lowest first, so the block does not depend on the
    // machine's byte order.
    for (size_t i = 0; i < values.size(); ++i)
        for (size_t b = 0; b < 4; ++b) block[i * 4 + b] = uint8_t(uint32_t(values[i]) >> (8 * b));
    // The source folder occupies bytes 28 to 287 and the output folder 288 to 547. A path must
    // stay under 260 bytes to keep its terminator.
    std::memcpy(block.data() + 28, from.data(), from.size());
    std::memcpy(block.data() + 288, to.data(), to.size());
    if (terminated) return block;
    block[288 + to.size()] = 0;  // only the output folder ends
    return block;
}

TEST(MacroBatchSettingsBlock, ValuesFoldersAndRefusals) {
    MacroBatchSettings s;
    // The seven values in order are ignoreSave, ignoreOpen, saveMode, recorder, source,
    // outputFormat and inputType. They are mostly different numbers, so two swapped fields would
    // show.
    ASSERT_TRUE(s.loadBlock(batchBlock({1, 1, 2, 3, 2, 7, 4}, "/in", "/out")));
    EXPECT_TRUE(s.ignoreSave);
    EXPECT_TRUE(s.ignoreOpen);
    EXPECT_EQ(s.saveMode, MacroBatchSave::close);
    EXPECT_EQ(s.recorder, 3);
    EXPECT_EQ(s.source, MacroBatchSource::openDocuments);
    EXPECT_EQ(s.outputFormat, 7);
    EXPECT_EQ(s.inputType, 4);
    EXPECT_EQ(s.sourceFolder, "/in");
    EXPECT_EQ(s.outputFolder, "/out");
    // Filling with 0xEE first proves that saveBlock writes the whole block, including the zeros
    // after each folder.
    std::vector<uint8_t> written(548, 0xEE);
    ASSERT_TRUE(s.saveBlock(written));
    EXPECT_EQ(written, batchBlock({1, 1, 2, 3, 2, 7, 4}, "/in", "/out"));

    // Values outside their lists take their defaults.
    ASSERT_TRUE(s.loadBlock(batchBlock({5, -1, 3, -2, 9, -1, -7}, "", "")));
    EXPECT_FALSE(s.ignoreSave);
    EXPECT_FALSE(s.ignoreOpen);
    EXPECT_EQ(s.saveMode, MacroBatchSave::none);
    EXPECT_EQ(s.recorder, 0);
    EXPECT_EQ(s.source, MacroBatchSource::folder);
    EXPECT_EQ(s.outputFormat, 2);
    EXPECT_EQ(s.inputType, 1);

    // A folder without its NUL, or another size, refuses the block and changes nothing.
    s.recorder = 2;
    EXPECT_FALSE(s.loadBlock(batchBlock({0, 0, 1, 1, 0, 2, 1}, "/in", "/o", false)));
    EXPECT_FALSE(s.loadBlock(std::vector<uint8_t>(547, 0)));
    EXPECT_EQ(s.recorder, 2);
    std::vector<uint8_t> small(100);
    EXPECT_FALSE(s.saveBlock(small));
}

class MacroBatchDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The library must be up before the option sets are fetched; without their blobs the later
        // calls would go through null.
        ASSERT_TRUE(ensureImageLibrary());
        open = currentFileDLGOPT(0);
        save = currentFileDLGOPT(1);
        ASSERT_TRUE(open.blob() && save.blob());
        // A known starting type, which the Cancel test compares against at its end.
        save.blob()->typeIndx(2);
    }
    ImageLIB::FileDLGOPT open, save;
};

TEST_F(MacroBatchDialogTest, SourcesAndSaveChoiceEnableTheirParts) {
    CMacroBatchDialog dialog(open, save);
    // Settings and recorder names have to be set before show(), which fills and enables the
    // controls from them.
    dialog.settings.source = MacroBatchSource::twain;
    dialog.settings.recorder = 5;  // beyond the two recorders: "なし"
    dialog.recorderNames = {QStringLiteral("a"), QStringLiteral("b")};
    dialog.show();
    using C = CMacroBatchDialog;
    for (C::ControlId id : {C::kSourceFolderButton, C::kInputTypeList, C::kSourceFolderText,
                            C::kOutputFolderButton, C::kOutputFormatList, C::kOutputFolderText})
        EXPECT_FALSE(dialog.widget(id).isEnabled()) << id;
    EXPECT_EQ(dialog.control(C::kRecorderList).currentIndex(), 0);
    EXPECT_EQ(dialog.control(C::kRecorderList).currentText(), QString::fromUtf8("なし"));
    // Choosing the folder source enables its three controls, and a save mode other than none
    // enables the three output controls. The two choices work independently.
    dialog.control(C::kSourceList).setCurrentIndex(0);
    dialog.control(C::kSaveList).setCurrentIndex(1);
    for (C::ControlId id : {C::kSourceFolderButton, C::kInputTypeList, C::kSourceFolderText,
                            C::kOutputFolderButton, C::kOutputFormatList, C::kOutputFolderText})
        EXPECT_TRUE(dialog.widget(id).isEnabled()) << id;
    // Index 2 stands for the open documents, which need no folder and no input type.
    dialog.control(C::kSourceList).setCurrentIndex(2);
    EXPECT_FALSE(dialog.widget(C::kInputTypeList).isEnabled());
    dialog.reject();
}

TEST_F(MacroBatchDialogTest, OutputFormatsMapOntoTheSaveOptionsAndCancelKeepsThem) {
    CMacroBatchDialog dialog(open, save);
    dialog.settings.saveMode = MacroBatchSave::keepOpen;
    dialog.show();
    QComboBox& formats = dialog.control(CMacroBatchDialog::kOutputFormatList);
    // The library's type 0 is split into five entries, and each further type has one, hence five
    // plus the remaining types.
    EXPECT_EQ(formats.count(), 5 + save.blob()->typeNum() - 1);
    formats.setCurrentIndex(3);  // "Zarvoﾌﾚｰﾑ形式"
    EXPECT_EQ(dialog.saveCopy().blob()->typeIndx(), 0);
    // Entries 0 to 4 share type 0 and differ in the zjx save mode, so entry 3 gives type 0 with
    // mode 3.
    EXPECT_EQ(zjxSaveMode(*dialog.saveCopy().blob()->dlgInfo("zjx")), 3);
    formats.setCurrentIndex(6);
    // From entry 5 on, the type is the index minus 4: entry 6 gives type 2 and entry 8 gives type
    // 4.
    EXPECT_EQ(dialog.saveCopy().blob()->typeIndx(), 2);
    formats.setCurrentIndex(8);
    EXPECT_EQ(dialog.saveCopy().blob()->typeIndx(), 4);
    dialog.reject();
    // The selections above went into the dialog's own copy of the options, so rejecting has
    // nothing to undo.
    EXPECT_EQ(save.blob()->typeIndx(), 2) << "Cancel leaves the application's type";
}

TEST_F(MacroBatchDialogTest, FolderButtonTakesTheChosenFolderAndTypeOnOk) {
    CMacroBatchDialog dialog(open, save);
    // Stands in for the real folder form, answering with a folder and a type as if the user had
    // confirmed it.
    dialog.chooseSourceFolder = [](QWidget*, ImageLIB::DLGOPT* options) {
        options->pathName("/chosen/in");
        options->typeIndx(3);
        return true;
    };
    dialog.show();
    QMetaObject::invokeMethod(&dialog.widget(CMacroBatchDialog::kSourceFolderButton), "click");
    EXPECT_EQ(dialog.settings.sourceFolder, "/chosen/in");
    EXPECT_EQ(dialog.settings.inputType, 3);
    EXPECT_EQ(dialog.control(CMacroBatchDialog::kInputTypeList).currentIndex(), 3);
    EXPECT_NE(std::string(open.blob()->pathName()), "/chosen/in") << "not before OK";
    dialog.accept();
    // accept() is the step that carries the copy's folder back to the caller's options.
    EXPECT_EQ(std::string(open.blob()->pathName()), "/chosen/in");
}

// Waits for the library's folder form, notes the type its filter list shows, then takes it.
class MacroBatchFolderForm {
  public:
    MacroBatchFolderForm() {
        QTimer::singleShot(0, [this] { look(); });
    }
    int shownType = -1;
    QStringList filters;

  private:
    void look() {
        // The form may sit inside another window, so the children of every top-level widget are
        // searched; one that is not yet visible is left for a later try.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* form = top->findChild<QFileDialog*>(); form && form->isVisible()) {
                filters = form->nameFilters();
                shownType = int(filters.indexOf(form->selectedNameFilter()));
                QMetaObject::invokeMethod(form, "accept");
                return;
            }
        // At most 200 looks, 10 ms apart, so roughly two seconds. After that shownType stays -1,
        // which the tests report as a form that did not open.
        if (++tries_ < 200) QTimer::singleShot(10, [this] { look(); });
    }
    int tries_ = 0;
};

TEST_F(MacroBatchDialogTest, TheChosenTypeSurvivesTheRealFolderForms) {
    // The folder must really exist, as the genuine form is accepted with it.
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    open.blob()->pathName(folder.c_str());
    save.blob()->pathName(folder.c_str());
    CMacroBatchDialog dialog(open, save);
    dialog.settings.saveMode = MacroBatchSave::keepOpen;
    dialog.show();
    QComboBox& types = dialog.control(CMacroBatchDialog::kInputTypeList);
    const int png = types.findText(QStringLiteral("PNG"), Qt::MatchContains);
    ASSERT_GT(png, 0);
    types.setCurrentIndex(png);
    {
        MacroBatchFolderForm form;
        // Returns after the form has been accepted, so the results can be read straight away.
        QMetaObject::invokeMethod(&dialog.widget(CMacroBatchDialog::kSourceFolderButton), "click");
        ASSERT_GE(form.shownType, 0) << "the folder form did not open";
        EXPECT_TRUE(
            form.filters[form.shownType].contains(QStringLiteral("png"), Qt::CaseInsensitive))
            << form.filters[form.shownType].toStdString();
    }
    EXPECT_EQ(types.currentIndex(), png);
    EXPECT_EQ(dialog.settings.inputType, png);

    QComboBox& formats = dialog.control(CMacroBatchDialog::kOutputFormatList);
    const int pngOut = formats.findText(QStringLiteral("PNG"), Qt::MatchContains);
    // An index above 4 is past the five entries that share type 0, so this one belongs to a
    // library type of its own.
    ASSERT_GT(pngOut, 4);
    formats.setCurrentIndex(pngOut);
    {
        MacroBatchFolderForm form;
        QMetaObject::invokeMethod(&dialog.widget(CMacroBatchDialog::kOutputFolderButton), "click");
        ASSERT_GE(form.shownType, 0) << "the folder form did not open";
        EXPECT_TRUE(
            form.filters[form.shownType].contains(QStringLiteral("png"), Qt::CaseInsensitive))
            << form.filters[form.shownType].toStdString();
    }
    EXPECT_EQ(formats.currentIndex(), pngOut);
    EXPECT_EQ(dialog.settings.outputFormat, pngOut);
    dialog.reject();
}

}  // namespace
