// A save killed midway leaves its hidden temporary beside the file; the next 上書き保存 of that
// file, through the main window's routing, removes it, for the native .zjx as for a library
// format, and leaves the user's own hidden files and other files' temporaries alone.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QImage>
#include <ctime>
#include <string>
#include <vector>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_app.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string>& leftoverStops() {
    static std::vector<std::string> messages;
    return messages;
}

// A file as a killed save left it: written an hour ago and held by nobody.
void leftBehind(const fs::path& path) {
    appuitest::writeFile(path, "half a file");
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec hourAgo{now.tv_sec - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class SaveLeftovers : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        CDocument::setSaveAsPrompt(nullptr);
        ProgramTest::TearDown();
    }

    CZudDoc* startOn(const fs::path& picture) {
        if (!startProgram({picture.string()})) return nullptr;
        docHost().showStop = [](const std::string& text, const std::string&) {
            leftoverStops().push_back(text);
        };
        return dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    }
};

TEST_F(SaveLeftovers, SavingAFileRemovesWhatAKilledSaveOfItLeft) {
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {"big.zjx", "the native format"},
        {"big.png", "a library format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        leftoverStops().clear();
        fs::remove_all(files());
        fs::create_directories(files());
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(30, 90, 200));
        const fs::path source = files() / "source.png";
        ASSERT_TRUE(image.save(QString::fromStdString(source.string())));
        CZudDoc* doc = startOn(source);
        ASSERT_NE(doc, nullptr);
        // The file is made by Save As first, as a user's first save would.
        const fs::path target = files() / c.name;
        CDocument::setSaveAsPrompt([&](CDocument&) { return target.string(); });
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(kFileSaveAs));
        ASSERT_TRUE(fs::exists(target));

        const std::string name(c.name);
        const fs::path killed = files() / ("." + name + ".saving-Ab12Cd");
        const fs::path userOwn = files() / ("." + name + ".backup");
        const fs::path otherFiles = files() / ".source.png.saving-Zx98Yw";
        for (const fs::path& p : {killed, userOwn, otherFiles}) leftBehind(p);

        // An edit, then 上書き保存.
        doc->SetModifiedFlag(true);
        ASSERT_TRUE(app->m_pMainWnd->routeCommand(kFileSave));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(leftoverStops().empty()) << leftoverStops().front();
        EXPECT_FALSE(fs::exists(killed)) << "the killed save's temporary is gone";
        EXPECT_TRUE(fs::exists(userOwn)) << "the user's own hidden file stays";
        EXPECT_TRUE(fs::exists(otherFiles)) << "another file's temporary stays";
        const QImage written(QString::fromStdString(target.string()));
        if (name.ends_with(".png")) {
            EXPECT_EQ(written.pixel(5, 5), qRgb(30, 90, 200));
        }

        CDocument::setSaveAsPrompt(nullptr);
        stop();
    }
}

}  // namespace
