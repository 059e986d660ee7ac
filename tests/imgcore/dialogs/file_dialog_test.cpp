/*
 * Runs the open, save and setup dialogs without a user. Each test hands JQFileDialog a driver
 * callback, and the dialog call made afterwards runs it; the callback picks a folder, names or a
 * type and ends with OK or Cancel. Results come back by three ways: the call's return value and
 * file buffer, the remembered record behind currentFileDLGOPT(0), and the texts caught by the
 * recording notifier. The fixture supplies a new folder and a one-entry format table for each
 * test, so a driver has to be installed before its dialog call and removed afterwards.
 */
#include "imgcore/dialogs/file_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <filesystem>
#include <fstream>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/dialogs/default_io.h"
#include "imgcore/dialogs/w32_helpers.h"
#include "qt_app.h"
#include "slow_format.h"

namespace fs = std::filesystem;

namespace {

// Lets posted messages, repaints and queued work run.
void settle() {
    // Handling one event can post another, so a single pass may stop too early. Work still running
    // on another thread is not waited for.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

QString labelText(QWidget* w) {
    // The cast gives null for a missing control and for one of another class, so a wrong control
    // shows up as a failed text comparison instead of a crash.
    auto* l = qobject_cast<QLabel*>(w);
    return l ? l->text() : QStringLiteral("<none>");
}

class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run side by side out
        // of each other's files.
        dir = fs::temp_directory_path() /
              ("imgcore_file_dialog_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed can leave a folder of the same name behind, and its files would
        // change which saves ask about overwriting.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* name : {"a.slw", "b.slw", "c.txt"}) std::ofstream(dir / name) << "x";
        // The delay for each row keeps a preview decode going long enough for a driver to click a
        // button in the middle of it.
        fmt.rowDelayMicros = 500;
        io.count = 1;
        // The table holds a plain pointer to the fixture's format, so the format has to live as
        // long as dialogs use the table.
        io.io[0] = &fmt;
        // Tests that read the remembered record later build on the state this leaves, for example
        // an empty selExt in the Cancel test.
        ImageLIB::initFileDLGOPT(io, false);
        previous = Notifier::install(&notices);
    }
    void TearDown() override {
        // Drivers capture locals of the test body by reference, and those are gone by now, so no
        // driver may stay installed.
        JQFileDialog::setDriver(nullptr);
        // The recording notifier is a member and dies with the fixture, so the earlier one has to
        // be back in place before that.
        Notifier::install(previous);
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::vector<std::string> noticeTexts() const {
        std::vector<std::string> out;
        for (const auto& n : notices.notices) out.push_back(n.text);
        return out;
    }

    fs::path dir;
    SlowFormat fmt;
    ImageLIB::FileIO io;
    RecordingNotifier notices;
    Notifier* previous = nullptr;
    ImageLIB lib;
};

}  // namespace

TEST_F(FileDialogTest, OpenFollowsTheSelectionAndRemembersOnOk) {
    // A failed ASSERT inside the driver leaves only the lambda. This flag tells the test body that
    // the driver got through all its checks.
    bool checked = false;
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        d.chooseFolder(dir.string());
        d.selectName("a.slw");
        settle();
        // Type 0 is the fixture's slw format and type 1 stands for all files, as the unreadable
        // c.txt shows further down.
        EXPECT_EQ(d.currentType(), 0);
        EXPECT_TRUE(d.okEnabled());
        EXPECT_EQ(labelText(d.panelControl(0, DEFIO::LOADDLG::IDC_WIDTH)), "400");
        // A file no format reads: OK is disabled and the options panel says so.
        d.selectName("c.txt");
        settle();
        EXPECT_EQ(d.currentType(), 1);
        EXPECT_FALSE(d.okEnabled());
        QWidget* note = d.panelControl(2, DEFIO::LOADDLG::IDC_NOT_SUPPORTED);
        ASSERT_NE(note, nullptr);
        EXPECT_FALSE(note->isHidden());
        // Going back to a readable file has to enable OK again, and this last selection is the one
        // the call must return.
        d.selectName("b.slw");
        settle();
        EXPECT_TRUE(d.okEnabled());
        saveGrab(widgetOf(d.dialogWindow()), "open_dialog");
        checked = true;
        d.clickOk();
    });
    ImageLIB::FileDlg req;
    ImageLIB::FileBuf files;
    // The driver above runs inside this call, so the checks below see what its click on OK left
    // behind.
    ImageLIB::DLGOPT* result = lib.openDlg(nullptr, req, files, io, false, nullptr);
    ASSERT_TRUE(checked);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(files.num(), 1);
    EXPECT_EQ(std::string(files[0]), path("b.slw"));
    EXPECT_STREQ(result->selExt, "slw");
    const ImageLIB::DLGOPT* remembered = currentFileDLGOPT(0).blob();
    EXPECT_EQ(std::string(remembered->folder), dir.string());
    EXPECT_STREQ(remembered->selExt, "slw");
    EXPECT_TRUE(notices.notices.empty());
}

TEST_F(FileDialogTest, CancelKeepsTheRememberedFolderAndExtension) {
    ImageLIB::DLGOPT* blob = currentFileDLGOPT(0).blob();
    // A folder that differs from the one the driver chooses, so that any write to the record on
    // Cancel becomes visible.
    std::strcpy(blob->folder, "/nowhere");
    // Taken as a copy before the dialog opens, to be compared with the record's position after it
    // closes.
    const POINT pos = blob->viewPos();
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        d.chooseFolder(dir.string());
        d.selectName("a.slw");
        settle();
        d.clickCancel();  // while the preview decodes
    });
    ImageLIB::FileDlg req;
    ImageLIB::FileBuf files;
    EXPECT_EQ(lib.openDlg(nullptr, req, files, io, false, nullptr), nullptr);
    EXPECT_STREQ(blob->folder, "/nowhere");
    // Still empty although a.slw was selected, so a selection alone does not reach the record.
    EXPECT_STREQ(blob->selExt, "");
    EXPECT_EQ(blob->viewPos(), pos);
}

TEST_F(FileDialogTest, AFolderLongerThanTheRememberedFieldIsNotRememberedCut) {
    ImageLIB::DLGOPT* blob = currentFileDLGOPT(0).blob();
    std::strcpy(blob->folder, "/nowhere");
    // Past the options record's 260-byte field, with a Japanese name so a cut would split a
    // character.
    fs::path deep = dir;
    while (deep.string().size() < 300) deep /= "深いフォルダの名前";
    // Each level adds 28 bytes: nine characters of three UTF-8 bytes and a separator. From a
    // 60-byte dir the loop ends after nine levels at 312 bytes, while each single name stays short
    // enough for the file system.
    fs::create_directories(deep);
    std::ofstream(deep / "a.slw") << "x";
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        d.chooseFolder(deep.string());
        d.selectName("a.slw");
        settle();
        d.clickOk();
    });
    ImageLIB::FileDlg req;
    ImageLIB::FileBuf files;
    ASSERT_NE(lib.openDlg(nullptr, req, files, io, false, nullptr), nullptr);
    // The returned path is complete; only remembering the folder is given up.
    EXPECT_EQ(std::string(files[0]), (deep / "a.slw").string());
    // The old folder stays as it was, neither replaced nor overwritten with the first part of the
    // long one.
    EXPECT_STREQ(blob->folder, "/nowhere");
}

TEST_F(FileDialogTest, TooManyNamesAreRefusedWithTheMaximumInTheMessage) {
    int refusals = 0;
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        d.chooseFolder(dir.string());
        // Quotes separate several names in one field. Two names are already one more than this
        // request allows.
        d.selectName("\"a.slw\" \"b.slw\"");
        settle();
        d.clickOk();  // refused: the count did not change, so no second message
        settle();
        // Another first name with one name more: the count changed, so the message again.
        d.selectName("\"c.txt\" \"a.slw\" \"b.slw\"");
        settle();
        d.selectName("\"a.slw");  // an unclosed quote
        settle();
        // Read while the dialog is still open. For the unclosed quote the selection count is -1,
        // the same answer parseSpecs gives for such text.
        refusals = d.selectionCount();
        d.clickCancel();
    });
    ImageLIB::FileDlg req;  // at most one file
    ImageLIB::FileBuf files;
    EXPECT_EQ(lib.openDlg(nullptr, req, files, io, false, nullptr), nullptr);
    EXPECT_EQ(refusals, -1);
    const std::string tooMany = "選択しているﾌｧｲﾙが多すぎます。\n1個まで選択できます。";
    // The whole list is compared, so a missing message, an extra one or a different order fails
    // the test.
    const std::vector<std::string> want = {tooMany, tooMany, tooMany,
                                           "無効なﾌｧｲﾙ名の指定があります。"};
    EXPECT_EQ(noticeTexts(), want);
}

TEST_F(FileDialogTest, SeveralNamesFillABufferOfTheMaximum) {
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        d.chooseFolder(dir.string());
        d.selectName("\"a.slw\" \"b.slw\"");
        settle();
        d.clickOk();
    });
    ImageLIB::FileDlg req;
    req.maxFiles = 5;
    ImageLIB::FileBuf files;
    ASSERT_NE(lib.openDlg(nullptr, req, files, io, false, nullptr), nullptr);
    // The size follows the maximum and not the two names chosen: (5 + 1) * 260 = 1560 bytes.
    EXPECT_EQ(files.size(), 1560);
    ASSERT_EQ(files.num(), 2);
    EXPECT_EQ(std::string(files[0]), path("a.slw"));
    EXPECT_EQ(std::string(files[1]), path("b.slw"));
}

TEST_F(FileDialogTest, SaveAppendsTheTypesExtensionAndRefusesUnknownOnes) {
    SaveImageDesc image;
    // The width of 100 set here is what the save panel's document width label has to show.
    image.pix = previewSource(100, 50);
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        d.chooseFolder(dir.string());
        // The chosen type supplies the extension for a name typed without one, so "picture"
        // becomes picture.slw.
        d.chooseType(0);
        settle();
        EXPECT_EQ(labelText(d.panelControl(3, DEFIO::SAVEDLG::IDC_DOC_WIDTH)), "100");
        // No format has this extension, so OK is refused and the dialog stays open for the second
        // name.
        d.typeName("picture.zzz");
        d.clickOk();
        settle();
        saveGrab(widgetOf(d.dialogWindow()), "save_dialog");
        d.typeName("picture");
        d.clickOk();
    });
    ImageLIB::FileDlg req;
    // The request only points to the image, which therefore has to outlive the saveDlg call.
    req.image = &image;
    ImageLIB::FileBuf files;
    ImageLIB::DLGOPT* result = lib.saveDlg(nullptr, req, files, io, false, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(files[0]), path("picture.slw"));
    // Exactly one message: the second OK passes silently, because picture.slw does not exist in
    // the new folder and no overwrite question comes up.
    EXPECT_EQ(noticeTexts(), std::vector<std::string>{"ﾌｧｲﾙ名の拡張子が誤っています。"});
}

TEST_F(FileDialogTest, SetupDialogChoosesTypeAndFolderOnly) {
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        // In this mode the name field shows a single full-width space and is disabled, since no
        // file is to be named.
        EXPECT_EQ(d.fileNameText(), "　");
        // Index -1 reaches the dialog's own controls; indexes from 0 up reach the panels.
        EXPECT_FALSE(d.panelControl(-1, IDC_FILE_NAME)->isEnabled());
        d.chooseFolder(dir.string());
        d.chooseType(0);
        settle();
        d.clickOk();
    });
    ImageLIB::FileDlg req;
    // The overload without a file buffer opens the setup dialog and reports OK as true.
    EXPECT_TRUE(lib.openDlg(nullptr, req, io, false, nullptr));
    const ImageLIB::DLGOPT* remembered = currentFileDLGOPT(0).blob();
    EXPECT_EQ(std::string(remembered->folder), dir.string());
    // With no file selected, the extension can only come from type 0.
    EXPECT_STREQ(remembered->selExt, "slw");
}

TEST_F(FileDialogTest, SavingOverAnExistingFileAsksFirst) {
    // "no" keeps the dialog open on the same name; "yes" takes it. A new name asks nothing.
    struct Case {
        const char* typed;
        std::vector<bool> answers;  // one per click on OK, the last one accepted
        const char* chosen;
        int questions;
    };
    // In the first case "a" gets its extension before the check for an existing file, so the
    // question names a.slw; it is answered no, then yes. The last case holds a "no" that would
    // keep the dialog open if a question were asked at all.
    const Case cases[] = {
        {"a", {false, true}, "a.slw", 2},
        {"a.slw", {true}, "a.slw", 1},
        {"new.slw", {false}, "new.slw", 0},
    };
    for (const Case& c : cases) {
        // All cases share the fixture's notifier, so its records are emptied to count the
        // questions of one case alone.
        notices.notices.clear();
        notices.questionDefaults.clear();
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            d.chooseFolder(dir.string());
            d.chooseType(0);
            settle();
            for (bool answer : c.answers) {
                // The notifier replies during the click on OK, so the answer has to be set before
                // it.
                notices.answer = answer;
                d.typeName(c.typed);
                d.clickOk();
                settle();
            }
            d.clickCancel();  // only reached while a "no" kept the dialog open
        });
        ImageLIB::FileDlg req;
        ImageLIB::FileBuf files;
        ASSERT_NE(lib.saveDlg(nullptr, req, files, io, false, nullptr), nullptr) << c.typed;
        EXPECT_EQ(std::string(files[0]), path(c.chosen));
        // Builds the question as many times as it is expected, which is an empty list for a new
        // name.
        const std::vector<std::string> question(
            size_t(c.questions), std::string(c.chosen) + " は既に存在します。\n上書きしますか?");
        EXPECT_EQ(noticeTexts(), question) << c.typed;
        // Return answers no: the old file stays unless the user says otherwise.
        EXPECT_EQ(notices.questionDefaults,
                  std::vector<DefaultAnswer>(size_t(c.questions), DefaultAnswer::No));
    }
}

TEST_F(FileDialogTest, TheTypeListFollowsTheSelectedFilesExtension) {
    struct Step {
        const char* action;  // "select" a name or choose the "type" with that index
        const char* name;
        int type;
        int wantType;
    };
    // The steps run in one dialog and each starts where the one before ended. The third works only
    // because a.slw is still the selected name when all files is chosen.
    const Step steps[] = {
        {"type", nullptr, 1, 1},    // all files
        {"select", "a.slw", 0, 0},  // its format's type, in the list too
        {"type", nullptr, 1, 0},    // all files with a .slw name: back to its format
        {"select", "c.txt", 0, 1},  // no format claims it: all files
        {"select", "b.slw", 0, 0},
    };
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        d.chooseFolder(dir.string());
        for (const Step& s : steps) {
            // Made a std::string so that the text is compared and not the two pointers.
            if (std::string(s.action) == "type")
                d.chooseType(s.type);
            else
                d.selectName(s.name);
            settle();
            // The dialog's current type and the entry shown in its list are read separately, and a
            // change has to reach both.
            EXPECT_EQ(d.currentType(), s.wantType) << s.action << " " << (s.name ? s.name : "");
            EXPECT_EQ(d.listedType(), s.wantType) << s.action << " " << (s.name ? s.name : "");
        }
        d.clickOk();
    });
    ImageLIB::FileDlg req;
    ImageLIB::FileBuf files;
    ASSERT_NE(lib.openDlg(nullptr, req, files, io, false, nullptr), nullptr);
    EXPECT_EQ(std::string(files[0]), path("b.slw"));
    EXPECT_STREQ(currentFileDLGOPT(0).blob()->selExt, "slw");
}

TEST_F(FileDialogTest, TheStandardControlsFollowTheTemplatesLayout) {
    for (bool open : {true, false}) {
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            settle();
            QWidget* host = widgetOf(d.dialogWindow());
            // Widgets with different parents have different origins; mapping them to the dialog
            // window makes their rectangles comparable.
            auto in = [&](QWidget* w) { return QRect(w->mapTo(host, QPoint(0, 0)), w->size()); };
            auto* list = host->findChild<QWidget*>(QStringLiteral("splitter"));
            ASSERT_NE(list, nullptr);
            const QRect listArea = in(list);
            const QRect field = in(d.panelControl(-1, IDC_FILE_NAME));
            const QRect frame = findControl(host, 1041)->geometry();
            const QRect okPlace = findControl(host, 1048)->geometry();
            const QRect cancelPlace = findControl(host, 1049)->geometry();
            const QRect ok = in(d.panelControl(-1, IDC_FILE_OK));
            const QRect cancel = in(d.panelControl(-1, IDC_FILE_CANCEL));
            const char* which = open ? "open" : "save";
            EXPECT_EQ(field.right(), listArea.right())
                << which << ": name field ends with the list";
            EXPECT_EQ(okPlace.right(), frame.right())
                << which << ": button places end at the frame";
            // Overlap is enough here, so a button may differ in size from its place as long as OK
            // does not reach into Cancel's.
            EXPECT_TRUE(ok.intersects(okPlace) && !ok.intersects(cancelPlace)) << which;
            EXPECT_TRUE(cancel.intersects(cancelPlace)) << which;
            EXPECT_GT(ok.top(), frame.bottom()) << which << ": the buttons sit below the frame";
            // QRect::right() is left + width - 1. With a frame from 10 to 189 the window must be
            // 200 wide, which leaves 10 pixels on both sides.
            EXPECT_EQ(host->width(), frame.left() + frame.right() + 1) << which << ": even margins";
            // The gap right of the list equals the gap left of the content. In the save dialog the
            // list itself starts the content. In the open dialog the subtraction leaves the
            // distance from the frame to control 1050: with the frame at 10, that control at 20
            // and the list at 200, 190 - 180 = 10.
            EXPECT_EQ(frame.right() - listArea.right(),
                      listArea.left() - frame.left() -
                          (open ? listArea.left() - findControl(host, 1050)->x() : 0))
                << which;
            // The dialog font on the name field and the type list.
            const QFont font = createPointFont("ＭＳ ゴシック", 9);
            for (int id : {IDC_FILE_NAME, IDC_FILE_TYPE})
                EXPECT_EQ(d.panelControl(-1, id)->font(), font) << which << " " << id;
            if (open) {
                QWidget* preview = widgetOf(d.panelWindow(0));
                ASSERT_NE(preview, nullptr);
                EXPECT_LT(preview->geometry().right(), listArea.left())
                    << "preview beside the list";
            }
            saveGrab(host, open ? "open_dialog_layout" : "save_dialog_layout");
            d.clickCancel();
        });
        ImageLIB::FileDlg req;
        ImageLIB::FileBuf files;
        if (open)
            EXPECT_EQ(lib.openDlg(nullptr, req, files, io, false, nullptr), nullptr);
        else
            EXPECT_EQ(lib.saveDlg(nullptr, req, files, io, false, nullptr), nullptr);
    }
}

// The format names keep their own spacing ("PNG  ﾎﾟｰﾀﾌﾞﾙ ..." has two spaces), which the file
// dialog tidies in its list: a save proposed under a later format's name still opens on that
// format, in the type list and its filter as in the panels.
TEST_F(FileDialogTest, AProposedNameOpensTheSaveDialogOnItsFormat) {
    SlowFormat spaced;
    // Each \0 ends one string inside the literal, so the filter is a display text followed by its
    // pattern. The two spaces in the text are what this test is about.
    spaced.types[0] = {"SLZ", "slz\0", "slow  two\0*.slz\0", 10};
    io.count = 2;
    io.io[1] = &spaced;
    // The fixture made this call for a table of one format, so it is repeated now that there are
    // two.
    ImageLIB::initFileDLGOPT(io, false);
    std::ofstream(dir / "b.slz") << "x";
    // The start values differ from each other and are no valid types, so the checks below fail if
    // the driver never runs.
    int current = -1, listed = -1, spacedType = -2;
    QString comboText;
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        settle();
        current = d.currentType();
        spacedType = d.typeOfExtension("slz");
        listed = d.listedType();
        if (auto* combo = qobject_cast<QComboBox*>(d.panelControl(-1, IDC_FILE_TYPE)))
            comboText = combo->currentText();
        d.clickCancel();
    });
    ImageLIB::FileDlg req;
    // Keeps the text alive for the whole saveDlg call, as the request stores only a pointer to it.
    const std::string folder = dir.string();
    req.folder = folder.c_str();
    req.fileName = "picture.slz";
    ImageLIB::FileBuf files;
    EXPECT_EQ(lib.saveDlg(nullptr, req, files, io, false, nullptr), nullptr);
    // Type 0 is the first format. A later index shows that the proposed name, and not a default of
    // 0, picked the type.
    ASSERT_GT(spacedType, 0);
    EXPECT_EQ(current, spacedType);
    EXPECT_EQ(listed, spacedType);
    EXPECT_TRUE(comboText.contains(QStringLiteral("*.slz"))) << comboText.toStdString();
}
