// What the image library says and asks reaches the user of the program: its questions and
// messages come up as message boxes once the program has started, and each one is answered
// here as a user would, through the box on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/dialogs/file_dialog.h"
#include "imgcore/dialogs/qt_notifier.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/file_dialog_list.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFileSaveCopyAs = 57611, kSaveSelection = 33005;

// One message box as the user saw it.
struct ShownBox {
    std::string title, text;
    std::vector<std::string> buttons;  // the texts, left to right as the box holds them
    std::string defaultButton;         // the text of the button Return presses
};

// Answers every message box with `button` while it lives, keeping what each one showed.
class BoxAnswerer {
  public:
    explicit BoxAnswerer(QMessageBox::StandardButton button) : button_(button) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            ShownBox shown{box->windowTitle().toStdString(), box->text().toStdString(), {}, {}};
            for (QAbstractButton* b : box->buttons())
                shown.buttons.push_back(b->text().toStdString());
            if (box->defaultButton())
                shown.defaultButton = box->defaultButton()->text().toStdString();
            boxes.push_back(shown);
            QAbstractButton* answer = box->button(button_);
            if (!answer) answer = box->button(QMessageBox::Ok);
            if (answer) answer->click();
        });
        timer_.start();
    }
    std::vector<ShownBox> boxes;

  private:
    QMessageBox::StandardButton button_;
    QTimer timer_;
};

void writePicture(const fs::path& path, QSize size, QColor colour) {
    fs::create_directories(path.parent_path());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG"));
}

// The library's file dialog that a command opens, with its embedded file list.
void cancelIfOpen(JQFileDialog& d) {
    if (QFileDialog* list = appuitest::fileListOf(d); list && list->isVisible()) d.clickCancel();
}

class LibraryMessages : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        JQFileDialog::setDriver(nullptr);
        ProgramTest::TearDown();
    }

    size_t documentCount() {
        size_t n = 0;
        for (const auto& t : app->templates()) n += t->documents().size();
        return n;
    }

    // Runs a file command whose library dialog `drive` works through, then cancels the dialog
    // when it is still open.
    void runFileCommand(uint32_t command, const std::function<void(JQFileDialog&)>& drive) {
        bool ran = false;
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            ran = true;
            JQFileDialog::settle();
            drive(d);
            JQFileDialog::settle();
            cancelIfOpen(d);
        });
        app->m_pMainWnd->routeCommand(command);
        JQFileDialog::setDriver(nullptr);
        EXPECT_TRUE(ran) << "command " << command << " opened the library's dialog";
    }
};

TEST_F(LibraryMessages, TheProgramsStartUpInstallsItsNotifierAndPutsBackTheOneBefore) {
    RecordingNotifier earlier;
    struct PutBack {
        Notifier* before;
        ~PutBack() { Notifier::install(before); }
    } putBack{Notifier::install(&earlier)};
    ASSERT_TRUE(startProgram());
    EXPECT_EQ(&Notifier::current(), &qtNotifier()) << "the program's own notifier is installed";
    {
        // The library's version message reaches the user through it, over the main window.
        BoxAnswerer answerer(QMessageBox::Ok);
        EXPECT_FALSE(JQW32LIB::Init("Lumicraft", nullptr, JQW32LIB::INTERFACE_VERSION - 1));
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, "Lumicraft");
        EXPECT_NE(answerer.boxes[0].text.find(
                      "のバージョンが一致していません。\nLumicraft の起動を中止します。"),
                  std::string::npos)
            << answerer.boxes[0].text;
        EXPECT_TRUE(earlier.notices.empty());
    }
    stop();
    EXPECT_EQ(&Notifier::current(), &earlier) << "the end of the program puts the earlier one back";
}

TEST_F(LibraryMessages, APictureOverTheSizeLimitShowsTheLibrarysTextAndOpensNothing) {
    const fs::path wide = files() / "wide.png";
    writePicture(wide, {16000, 16}, Qt::red);
    BoxAnswerer answerer(QMessageBox::Ok);
    ASSERT_TRUE(startProgram({wide.string()}));
    ASSERT_EQ(answerer.boxes.size(), 1u) << "one message, the library's, and no second one";
    const ShownBox& box = answerer.boxes[0];
    EXPECT_EQ(box.title, "開く");
    EXPECT_EQ(box.text.rfind("イメージデータが大きすぎます。\n縦( ", 0), 0u) << box.text;
    EXPECT_NE(box.text.find(" pixel )以内の\nファイルを選択してください。"), std::string::npos)
        << box.text;
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(documentCount(), 0u);
}

// 名前を付けて保存, 複製を保存 and 選択範囲を保存 (of the whole picture) onto a file that exists
// ask first; いいえ (Return's answer) keeps the file byte for byte and leaves the dialog open,
// はい replaces it.
TEST_F(LibraryMessages, SavingOntoAnExistingFileAsksAndNoKeepsIt) {
    const fs::path yellow = files() / "yellow.png", blue = files() / "b.png";
    writePicture(yellow, {24, 16}, Qt::yellow);
    struct Case {
        uint32_t command;
        QMessageBox::StandardButton answer;
    };
    // 名前を付けて保存 answered はい comes last: b.png is then the document's own file, over which
    // a part's save asks its own question about what the file would lose.
    const Case cases[] = {{kFileSaveAs, QMessageBox::No},     {kFileSaveCopyAs, QMessageBox::No},
                          {kSaveSelection, QMessageBox::No},  {kFileSaveCopyAs, QMessageBox::Yes},
                          {kSaveSelection, QMessageBox::Yes}, {kFileSaveAs, QMessageBox::Yes}};
    ASSERT_TRUE(startProgram({yellow.string()}));
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectAll));
    for (const Case& c : cases) {
        SCOPED_TRACE("command " + std::to_string(c.command) +
                     (c.answer == QMessageBox::Yes ? " answered はい" : " answered いいえ"));
        writePicture(blue, {8, 8}, Qt::blue);
        const std::string before = appuitest::readFile(blue);
        BoxAnswerer answerer(c.answer);
        bool stayedOpen = false;
        runFileCommand(c.command, [&](JQFileDialog& d) {
            d.chooseFolder(files().string());
            d.typeName("b.png");
            JQFileDialog::settle();
            d.clickOk();
            JQFileDialog::settle();
            QFileDialog* list = appuitest::fileListOf(d);
            stayedOpen = list && list->isVisible();
        });
        ASSERT_EQ(answerer.boxes.size(), 1u);
        const ShownBox& box = answerer.boxes[0];
        EXPECT_EQ(box.text, "b.png は既に存在します。\n上書きしますか?");
        EXPECT_EQ(box.buttons, (std::vector<std::string>{"はい", "いいえ"}));
        EXPECT_EQ(box.defaultButton, "いいえ");
        if (c.answer == QMessageBox::No) {
            EXPECT_TRUE(stayedOpen) << "the dialog stays for another name";
            EXPECT_EQ(appuitest::readFile(blue), before) << "the old file is kept byte for byte";
        } else {
            const QImage saved(QString::fromStdString(blue.string()));
            ASSERT_EQ(saved.size(), QSize(24, 16)) << "the document replaced the file";
            EXPECT_EQ(saved.pixelColor(3, 3), QColor(Qt::yellow));
        }
    }
}

// The file dialog's own checks, each refusing the names with its message under the dialog's
// title, the dialog staying open.
TEST_F(LibraryMessages, TheFileDialogsChecksShowTheirMessages) {
    const fs::path yellow = files() / "yellow.png";
    writePicture(yellow, {24, 16}, Qt::yellow);
    struct Case {
        const char* name;
        bool allFilesType;  // the type list's last entry, "すべてのﾌｧｲﾙ"
        const char* message;
    };
    const Case cases[] = {
        {"\"unclosed.png", false, "無効なﾌｧｲﾙ名の指定があります。"},
        {"\"one.png\" \"two.png\"", false, "選択しているﾌｧｲﾙが多すぎます。\n1個まで選択できます。"},
        {"noextension", true, "ﾌｧｲﾙ名に拡張子がありません。"},
        {"picture.xyz", false, "ﾌｧｲﾙ名の拡張子が誤っています。"},
    };
    ASSERT_TRUE(startProgram({yellow.string()}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxAnswerer answerer(QMessageBox::Ok);
        bool stayedOpen = false;
        runFileCommand(kFileSaveAs, [&](JQFileDialog& d) {
            d.chooseFolder(files().string());
            if (c.allFilesType)
                d.chooseType(int(appuitest::fileListOf(d)->nameFilters().size()) - 1);
            d.typeName(c.name);
            JQFileDialog::settle();
            d.clickOk();
            JQFileDialog::settle();
            QFileDialog* list = appuitest::fileListOf(d);
            stayedOpen = list && list->isVisible();
        });
        EXPECT_TRUE(stayedOpen);
        ASSERT_FALSE(answerer.boxes.empty());
        for (const ShownBox& box : answerer.boxes) {
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.title, "名前を付けて保存");
            EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        }
        std::error_code ec;
        EXPECT_EQ(std::distance(fs::directory_iterator(files(), ec), fs::directory_iterator()), 1)
            << "nothing was written";
    }
}

// A folder's name typed into the file-name field and Return enter that folder, in 開く and in
// 名前を付けて保存 alike; a picture's name and Return then open it.
TEST_F(LibraryMessages, AFoldersNameAndReturnEnterTheFolder) {
    const fs::path yellow = files() / "yellow.png", inner = files() / "inner";
    writePicture(yellow, {24, 16}, Qt::yellow);
    writePicture(inner / "red.png", {10, 12}, Qt::red);
    for (uint32_t command : {kFileOpen, kFileSaveAs}) {
        SCOPED_TRACE("command " + std::to_string(command));
        ASSERT_TRUE(startProgram({yellow.string()}));
        BoxAnswerer answerer(QMessageBox::Ok);
        std::string entered, fieldAfter;
        bool stayedOpen = false;
        runFileCommand(command, [&](JQFileDialog& d) {
            d.chooseFolder(files().string());
            auto* field = qobject_cast<QLineEdit*>(d.panelControl(-1, IDC_FILE_NAME));
            ASSERT_NE(field, nullptr);
            field->setFocus();
            d.typeName("inner");
            QTest::keyClick(field, Qt::Key_Return);
            JQFileDialog::settle();
            QFileDialog* list = appuitest::fileListOf(d);
            stayedOpen = list && list->isVisible();
            if (!stayedOpen) return;
            entered = list->directory().absolutePath().toStdString();
            fieldAfter = d.fileNameText();
            if (command == kFileOpen) {
                d.typeName("red.png");
                QTest::keyClick(field, Qt::Key_Return);
            }
        });
        EXPECT_TRUE(stayedOpen) << "Return on a folder's name keeps the dialog";
        EXPECT_EQ(entered, inner.string());
        EXPECT_EQ(fieldAfter, "");
        EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes.front().text;
        if (command == kFileOpen) {
            EXPECT_EQ(documentCount(), 2u) << "the picture in the folder opened";
        }
        EXPECT_FALSE(fs::exists(files() / "inner.png")) << "nothing saved under the folder's name";
        stop();
    }
}

// A type chosen from the type list by the keyboard, then Return: 保存 is pressed, the name
// taking the chosen type's extension; once, with no message.
TEST_F(LibraryMessages, ReturnAfterChoosingATypePressesSave) {
    const fs::path yellow = files() / "yellow.png";
    writePicture(yellow, {24, 16}, Qt::yellow);
    ASSERT_TRUE(startProgram({yellow.string()}));
    BoxAnswerer answerer(QMessageBox::Ok);
    bool closed = false;
    runFileCommand(kFileSaveAs, [&](JQFileDialog& d) {
        d.chooseFolder(files().string());
        d.chooseType(d.typeOfExtension("bmp"));
        d.typeName("typed");
        JQFileDialog::settle();
        auto* types = qobject_cast<QComboBox*>(d.panelControl(-1, IDC_FILE_TYPE));
        ASSERT_NE(types, nullptr);
        types->setFocus();
        // The list's next entry after BMP, chosen with the arrow key as a user would.
        const int png = d.typeOfExtension("png");
        while (types->currentIndex() != png) {
            const int before = types->currentIndex();
            QTest::keyClick(types, before < png ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(types->currentIndex(), before);
        }
        JQFileDialog::settle();
        QTest::keyClick(types, Qt::Key_Return);
        JQFileDialog::settle();
        QFileDialog* list = appuitest::fileListOf(d);
        closed = !list || !list->isVisible();
    });
    EXPECT_TRUE(closed) << "Return in the type list pressed 保存";
    EXPECT_TRUE(answerer.boxes.empty());
    const QImage saved(QString::fromStdString((files() / "typed.png").string()));
    EXPECT_EQ(saved.size(), QSize(24, 16))
        << "saved under the name with the chosen type's extension";
}

}  // namespace
