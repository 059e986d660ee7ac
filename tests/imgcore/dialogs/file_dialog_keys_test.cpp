// The keys of the library's open and save dialogs with the focus on any control of the panels
// beside the file list (every format's options, the generic panels) and on the name field:
// Return presses the default button (OK), or the push button holding the focus, as in any
// dialog; Esc cancels.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/platform_seams.h"
#include "qt_app.h"
#include "tests/imgcore/dialogs/file_dialog_key_targets.h"

namespace fs = std::filesystem;

namespace {

using KeyTarget = FileDialogKeyTarget;

class FileDialogKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("imgcore_dialog_keys_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        ImageLIB::initFileDLGOPT(io, true);
        previous = Notifier::install(&notices);
    }
    void TearDown() override {
        JQFileDialog::setDriver(nullptr);
        Notifier::install(previous);
        fs::remove_all(dir);
    }

    // Runs the open (or save) dialog over every built-in format, brings it to the target's
    // state with `prepare` and presses the key there; whether the dialog answered with files.
    bool press(bool save, const KeyTarget& target, int key,
               const std::function<void(JQFileDialog&)>& prepare, FileDialogKeyPress& pressed) {
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            prepare(d);
            JQFileDialog::settle();
            pressed = pressFileDialogKey(d, target, key);
        });
        ImageLIB::FileDlg req;
        ImageLIB::FileBuf files;
        return (save ? lib.saveDlg(nullptr, req, files, io, true, nullptr)
                     : lib.openDlg(nullptr, req, files, io, true, nullptr)) != nullptr;
    }

    // Esc cancels and Return presses OK, at every target.
    void checkKeys(bool save, const std::vector<KeyTarget>& targets,
                   const std::function<void(JQFileDialog&, const KeyTarget&)>& prepare) {
        for (const KeyTarget& t : targets) {
            auto ready = [&](JQFileDialog& d) { prepare(d, t); };
            FileDialogKeyPress escaped, returned;
            const bool escapedWithFiles = press(save, t, Qt::Key_Escape, ready, escaped);
            EXPECT_TRUE(escaped.reached) << t.what << " never held the focus";
            EXPECT_TRUE(escaped.closedOnKey && !escapedWithFiles)
                << "Esc at " << t.what << " left the dialog open";
            const bool returnedWithFiles = press(save, t, Qt::Key_Return, ready, returned);
            if (t.button) {
                EXPECT_TRUE(returned.buttonPressed && !returned.closedOnKey)
                    << "Return at " << t.what << " did not press it";
                continue;
            }
            // The name field is the file dialog's own, which accepts its Return without the button.
            EXPECT_TRUE(returned.closedOnKey && returnedWithFiles &&
                        (returned.okPressed || t.slot < 0))
                << "Return at " << t.what << " did not press OK";
        }
    }

    fs::path dir;
    ImageLIB::FileIO io;
    RecordingNotifier notices;
    Notifier* previous = nullptr;
    ImageLIB lib;
};

}  // namespace

// The save dialog of every format the library writes, each showing its own options panel
// (PNG's colour list, TIFF's compression, JPEG's quality and its reset button, EPS's radio
// buttons, every panel's background list) beside the document facts.
TEST_F(FileDialogKeys, ReturnSavesAndEscCancelsFromEveryOptionControl) {
    std::vector<KeyTarget> targets;
    int typeCount = 0;
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        auto* types = qobject_cast<QComboBox*>(d.panelControl(-1, IDC_FILE_TYPE));
        ASSERT_NE(types, nullptr);
        typeCount = types->count();
        // The last type (all files) saves nothing of its own.
        for (int type = 0; type + 1 < typeCount; ++type) {
            d.chooseType(type);
            JQFileDialog::settle();
            for (KeyTarget& t : fileDialogKeyTargets(d, type, type == 0))
                targets.push_back(std::move(t));
        }
        d.clickCancel();
    });
    ImageLIB::FileDlg req;
    ImageLIB::FileBuf files;
    ASSERT_EQ(lib.saveDlg(nullptr, req, files, io, true, nullptr), nullptr);
    ASSERT_GT(typeCount, 5);
    ASSERT_GT(targets.size(), size_t(2 * typeCount));
    checkKeys(true, targets, [&](JQFileDialog& d, const KeyTarget& t) {
        d.chooseFolder(dir.string());
        d.chooseType(t.type);
        JQFileDialog::settle();
        d.typeName("picture");
    });
    EXPECT_TRUE(notices.notices.empty());
}

// The open dialog on a file of each format with an options panel of its own (JPEG, EPS,
// Photoshop, Photo CD) and on one shown with the generic panels (PNG): the preview, the file
// facts and the options.
TEST_F(FileDialogKeys, ReturnOpensAndEscCancelsFromEveryOptionControl) {
    const char* const names[] = {"k.jpg", "k.eps", "k.psd", "k.pcd", "k.png"};
    for (const char* name : names) {
        if (std::string(name) == "k.eps") {
            // A 3 x 2 RGB picture in hexadecimal samples.
            std::ofstream(dir / name)
                << "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: test\n%%BoundingBox: 0 0 3 2\n"
                   "%ImageData: 3 2 8 3 0 1 2 \"beginimage\"\n%%EndComments\ngsave\n"
                   "/beginimage { image } def\nbeginimage\nFF000000FF000000FFFFFFFF804020000000\n"
                   "grestore\n";
            continue;
        }
        QStringList arguments{QStringLiteral("logo:"), QStringLiteral("-resize")};
        arguments << (std::string(name).ends_with(".pcd") ? QStringLiteral("768x512!")
                                                          : QStringLiteral("64x48"));
        arguments << QString::fromStdString((dir / name).string());
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), arguments), 0) << name;
    }
    std::vector<KeyTarget> targets;
    std::vector<std::string> fileOf;  // by target
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        d.chooseFolder(dir.string());
        for (const char* name : names) {
            d.selectName(name);
            JQFileDialog::settle();
            EXPECT_TRUE(d.okEnabled()) << name << " does not read";
            for (KeyTarget& t : fileDialogKeyTargets(d, d.currentType(), targets.empty())) {
                targets.push_back(std::move(t));
                fileOf.push_back(name);
            }
        }
        d.clickCancel();
    });
    ImageLIB::FileDlg req;
    ImageLIB::FileBuf files;
    ASSERT_EQ(lib.openDlg(nullptr, req, files, io, true, nullptr), nullptr);
    ASSERT_GT(targets.size(), std::size(names));
    checkKeys(false, targets, [&](JQFileDialog& d, const KeyTarget& t) {
        d.chooseFolder(dir.string());
        d.selectName(fileOf[size_t(&t - targets.data())]);
    });
    EXPECT_TRUE(notices.notices.empty());
}
