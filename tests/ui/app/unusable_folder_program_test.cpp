// A typed path whose folder cannot be checked (a loop of links, a folder without search
// permission) costs the user one message, never the session: 開く and 名前を付けて保存 refuse it,
// and the next dialog opens somewhere usable instead of in the folder that was remembered.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/new_doc_request.h"
#include "imgcore/dialogs/file_dialog.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/file_dialog_list.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/question_answerer.h"
#include "ui/app/zud_app.h"

namespace {

namespace fs = std::filesystem;

// While it lives, this thread checks permissions as an ordinary user would even when the tests
// run as root: the capabilities that pass over a folder's mode are left out of its effective set
// (they stay permitted, so they come back at the end).
class PermissionsChecked {
  public:
    PermissionsChecked() {
        if (::geteuid() != 0) return;
        if (!read(saved_)) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (int bit : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[bit / 32].effective &= ~(1u << (bit % 32));
        changed_ = write(lowered);
    }
    ~PermissionsChecked() {
        if (changed_) write(saved_);
    }
    // Whether an unsearchable folder stops this thread now.
    static bool folderStops(const fs::path& locked) {
        struct stat st {};
        return ::stat((locked / "inner").c_str(), &st) != 0 && errno == EACCES;
    }

  private:
    static bool read(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool write(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }
    __user_cap_data_struct saved_[2] = {};
    bool changed_ = false;
};

class UnusableFolder : public appuitest::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        const fs::path loop = files() / "d" / "loop";
        fs::create_directories(loop);
        fs::create_symlink("b", loop / "a");
        fs::create_symlink("a", loop / "b");
        locked = files() / "d" / "locked";
        yellow = files() / "yellow.png";
        fs::create_directories(locked / "inner");
        ::chmod(locked.c_str(), 0);
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        ASSERT_TRUE(picture.save(QString::fromStdString(yellow.string()), "PNG"));
    }
    void TearDown() override {
        JQFileDialog::setDriver(nullptr);
        stop();
        ::chmod(locked.c_str(), 0755);
        ProgramTest::TearDown();
    }

    size_t documentCount() {
        size_t n = 0;
        for (const auto& t : app->templates()) n += t->documents().size();
        return n;
    }

    // Runs the command; its dialog is handed to `drive`, then cancelled when still open. The
    // folder the dialog showed when it came up, or "" when no dialog came.
    std::string runFileCommand(uint32_t command, const std::function<void(JQFileDialog&)>& drive) {
        std::string shown;
        bool ran = false;
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            ran = true;
            JQFileDialog::settle();
            if (QFileDialog* list = appuitest::fileListOf(d))
                shown = QDir(list->directory()).absolutePath().toStdString();
            drive(d);
            JQFileDialog::settle();
            if (QFileDialog* list = appuitest::fileListOf(d); list && list->isVisible())
                d.clickCancel();
        });
        app->m_pMainWnd->routeCommand(command);
        JQFileDialog::setDriver(nullptr);
        return ran ? shown : std::string();
    }

    fs::path locked, yellow;
};

TEST_F(UnusableFolder, ATypedPathInAFolderThatCannotBeCheckedCostsOneMessageNotTheSession) {
    struct Case {
        fs::path typed;
        bool needsPermissions;
        const char* why;
    };
    const Case cases[] = {
        {files() / "d" / "loop" / "a" / "x.png", false, "a loop of links"},
        {locked / "inner" / "x.png", true, "a folder without search permission"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PermissionsChecked asAUser;
        if (c.needsPermissions && !PermissionsChecked::folderStops(locked)) {
            // Root whose capabilities cannot be lowered here passes over any mode: the case
            // cannot be made, and says so.
            std::fprintf(stderr, "skipped: %s: this process can search a folder of mode 000\n",
                         c.why);
            continue;
        }
        const std::string bad = c.typed.parent_path().string();
        for (uint32_t command : {kFileOpen, kFileSaveAs}) {
            SCOPED_TRACE(command == kFileOpen ? "開く" : "名前を付けて保存");
            ASSERT_TRUE(startProgram({yellow.string()}));
            // 名前を付けて保存 of a document without a file starts where the last save went.
            if (command == kFileSaveAs) {
                ASSERT_EQ(app->newDocument(false, false, nullptr, 0), kNewDocCreated);
            }
            const size_t before = documentCount();
            appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
            EXPECT_NO_THROW(runFileCommand(command, [&](JQFileDialog& d) {
                d.typeName(c.typed.string());
                JQFileDialog::settle();
                d.clickOk();
            }));
            EXPECT_FALSE(answerer.texts.empty()) << "the user was told";
            std::string second = "(none)";
            EXPECT_NO_THROW(second = runFileCommand(command, [](JQFileDialog&) {}))
                << "the dialog opens again";
            EXPECT_FALSE(second.empty()) << "the dialog came up again";
            EXPECT_NE(second, bad) << "the folder that cannot be checked is not the start";
            EXPECT_EQ(documentCount(), before) << "every document is still open";
            stop();
        }
    }
}

}  // namespace
