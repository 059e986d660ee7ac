// Paths typed whole into 開く and 名前を付けて保存 are taken up to the system's limit, as walking
// folder by folder takes them; a path the system cannot take (too long, a name past 255 bytes,
// or a save whose temporary beside it would be too long) is refused with "ファイル名が長すぎます。"
// naming it, the dialog staying open and nothing written.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

constexpr const char* kTooLong = "ファイル名が長すぎます。";

// A folder made one level at a time below `base`, whose path has exactly `length` bytes; its
// open descriptor too, since a path that long may not be usable whole.
struct DeepFolder {
    std::string path;
    int fd = -1;
    ~DeepFolder() {
        if (fd >= 0) ::close(fd);
    }
};

void makeDeepFolder(const fs::path& base, size_t length, DeepFolder& out) {
    out.path = base.string();
    out.fd = ::open(out.path.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(out.fd, 0);
    ASSERT_LT(out.path.size() + 2, length);
    while (out.path.size() < length) {
        // The next name: 200 bytes, or what is left, leaving no remainder too short for a name.
        size_t left = length - out.path.size() - 1;
        size_t take = left > 400 ? 200 : left > 255 ? left / 2 : left;
        const std::string name(take, char('a' + out.path.size() % 26));
        ASSERT_EQ(::mkdirat(out.fd, name.c_str(), 0700), 0) << std::strerror(errno);
        const int next = ::openat(out.fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(next, 0);
        ::close(out.fd);
        out.fd = next;
        out.path += "/" + name;
    }
    ASSERT_EQ(out.path.size(), length);
}

// A small PNG written as `name` in the open folder.
void writePicture(int folder, const std::string& name) {
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&bytes, "PNG"));
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray& data = bytes.data();
    EXPECT_EQ(::write(fd, data.constData(), size_t(data.size())), ssize_t(data.size()));
    ::close(fd);
}

// The names in the open folder.
std::vector<std::string> namesIn(int folder) {
    std::vector<std::string> names;
    const int dup = ::dup(folder);
    DIR* listing = ::fdopendir(dup);
    if (!listing) return names;
    ::rewinddir(listing);
    while (const dirent* e = ::readdir(listing))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.emplace_back(e->d_name);
    ::closedir(listing);
    return names;
}

class LongTypedPaths : public appuitest::ProgramTest {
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

    // Runs the command and types `typed` into its dialog, then OK; whether the dialog was still
    // open after that (it is then cancelled).
    fs::path writeYellow() {
        const fs::path yellow = files() / "yellow.png";
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        EXPECT_TRUE(picture.save(QString::fromStdString(yellow.string()), "PNG"));
        return yellow;
    }

    // A new folder of its own below files() for each case, so the deep ones never meet.
    fs::path caseFolder() {
        const fs::path base = files() / std::to_string(++cases_);
        fs::create_directories(base);
        return base;
    }

    bool typeInto(uint32_t command, const std::string& typed) {
        bool stayed = false;
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            JQFileDialog::settle();
            d.typeName(typed);
            JQFileDialog::settle();
            d.clickOk();
            JQFileDialog::settle();
            QFileDialog* list = appuitest::fileListOf(d);
            stayed = list && list->isVisible();
            if (stayed) d.clickCancel();
        });
        app->m_pMainWnd->routeCommand(command);
        JQFileDialog::setDriver(nullptr);
        return stayed;
    }

  private:
    int cases_ = 0;
};

TEST_F(LongTypedPaths, SaveAsTakesATypedPathUpToTheLimitAndNamesOneTooLong) {
    const fs::path yellow = writeYellow();
    struct Case {
        size_t folderBytes;  // the folder the typed path names, made here
        std::string name;
        bool saved;
        const char* why;
    };
    const std::string name256 = std::string(252, 'n') + ".zjx";
    const Case cases[] = {
        {500, "x.png", true, "a path past 259 bytes, as walking the folders saves it"},
        {4074, "x.png", true, "4,080 bytes: its temporary has 4,095"},
        {4075, "x.png", false, "4,081 bytes: its temporary would pass the limit"},
        {4089, "x.png", false, "4,095 bytes: the system's own longest path"},
        {4100, "x.png", false, "past the system's limit"},
        {60, name256, false, "a name of 256 bytes"},
    };
    ASSERT_TRUE(startProgram({yellow.string()}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DeepFolder folder;
        makeDeepFolder(caseFolder(), c.folderBytes, folder);
        const std::string typed = folder.path + "/" + c.name;
        appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
        const bool stayed = typeInto(kFileSaveAs, typed);
        const std::vector<std::string> written = namesIn(folder.fd);
        if (c.saved) {
            EXPECT_FALSE(stayed);
            EXPECT_TRUE(answerer.texts.empty()) << answerer.texts.front();
            EXPECT_EQ(written, std::vector<std::string>{c.name}) << "saved where it was typed";
        } else {
            EXPECT_TRUE(stayed) << "the dialog stays for another name";
            ASSERT_EQ(answerer.texts.size(), 1u);
            EXPECT_EQ(answerer.texts[0], std::string(kTooLong) + "\n" + typed);
            EXPECT_TRUE(written.empty()) << written.front();
        }
    }
}

TEST_F(LongTypedPaths, OpenTakesATypedPathUpToTheLimitAndNamesOneTooLong) {
    const fs::path yellow = writeYellow();
    struct Case {
        size_t folderBytes;
        bool opens;
        const char* why;
    };
    const Case cases[] = {
        {500, true, "a path past 259 bytes"},
        {4089, true, "4,095 bytes: the system's own longest path"},
        {4100, false, "past the system's limit"},
    };
    ASSERT_TRUE(startProgram({yellow.string()}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DeepFolder folder;
        makeDeepFolder(caseFolder(), c.folderBytes, folder);
        writePicture(folder.fd, "x.png");
        const std::string typed = folder.path + "/x.png";
        const size_t before = documentCount();
        appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
        const bool stayed = typeInto(kFileOpen, typed);
        if (c.opens) {
            EXPECT_FALSE(stayed);
            EXPECT_TRUE(answerer.texts.empty()) << answerer.texts.front();
            EXPECT_EQ(documentCount(), before + 1) << "the picture opened";
        } else {
            EXPECT_TRUE(stayed);
            ASSERT_EQ(answerer.texts.size(), 1u);
            EXPECT_EQ(answerer.texts[0], std::string(kTooLong) + "\n" + typed);
            EXPECT_EQ(documentCount(), before);
        }
    }
}

}  // namespace
