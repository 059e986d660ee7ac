// The keys of the library's open and save dialogs with the focus on any control of the panels
// beside the file list (every format's options, the generic panels) and on the name field:
// Return presses the default button (OK), or the push button holding the focus, as in any
// dialog; Esc cancels.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/dialogs/file_dialog.h"
#include "imgcore/dialogs/w32_window.h"
#include "qt_app.h"

namespace fs = std::filesystem;

namespace {

// One control a user can tab to: in a panel slot (0..3), or the name field (slot -1).
struct KeyTarget {
    int type;  // the type list's index the dialog shows
    int slot;
    int id;
    std::string what;     // type, class and id, for the messages
    bool button = false;  // a push button: Return presses it
};

// What a key did: the dialog's answer and whether it closed on the key.
struct KeyOutcome {
    bool reached = false;  // the control took the focus and got the key
    bool closedOnKey = false;
    bool accepted = false;
    bool buttonPressed = false;  // the focused push button
};

QFileDialog* embeddedDialog(JQFileDialog& d) {
    QWidget* host = widgetOf(d.dialogWindow());
    return host ? host->findChild<QFileDialog*>() : nullptr;
}

// The focusable controls of the panels the dialog shows now, and the name field with them.
std::vector<KeyTarget> focusTargets(JQFileDialog& d, int type, bool withNameField) {
    const auto* types = qobject_cast<QComboBox*>(d.panelControl(-1, IDC_FILE_TYPE));
    const std::string typeName = types ? types->itemText(type).toStdString() : "?";
    std::vector<KeyTarget> out;
    if (withNameField) out.push_back({type, -1, IDC_FILE_NAME, typeName + ": name field"});
    for (int slot = 0; slot < 4; ++slot) {
        QWidget* panel = widgetOf(d.panelWindow(slot));
        if (!panel) continue;
        for (QWidget* c : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const int id = controlId(c);
            if (id <= 0 || !c->isVisibleTo(panel) || !c->isEnabled() ||
                !(c->focusPolicy() & Qt::TabFocus))
                continue;
            out.push_back({type, slot, id,
                           typeName + ": " + c->metaObject()->className() + " " +
                               std::to_string(id) + " in slot " + std::to_string(slot),
                           qobject_cast<QPushButton*>(c) != nullptr});
        }
    }
    return out;
}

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
    // state with `prepare`, focuses the target and presses the key as a user would.
    KeyOutcome press(bool save, const KeyTarget& target, int key,
                     const std::function<void(JQFileDialog&)>& prepare) {
        KeyOutcome outcome;
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            prepare(d);
            JQFileDialog::settle();
            QWidget* control = target.slot < 0 ? d.panelControl(-1, target.id)
                                               : d.panelControl(target.slot, target.id);
            if (auto* button = qobject_cast<QPushButton*>(control))
                QObject::connect(button, &QPushButton::clicked, button,
                                 [&outcome] { outcome.buttonPressed = true; });
            if (control) {
                control->setFocus(Qt::TabFocusReason);
                JQFileDialog::settle();
                QWidget* focus = QApplication::focusWidget();
                outcome.reached = focus && (focus == control || control->isAncestorOf(focus) ||
                                            control->focusProxy() == focus);
                QTest::keyClick(focus ? focus : control, Qt::Key(key));
                JQFileDialog::settle();
            }
            QFileDialog* fd = embeddedDialog(d);
            outcome.closedOnKey = !fd || !fd->isVisible();
            if (!outcome.closedOnKey) d.clickCancel();
        });
        ImageLIB::FileDlg req;
        ImageLIB::FileBuf files;
        ImageLIB::DLGOPT* result = save ? lib.saveDlg(nullptr, req, files, io, true, nullptr)
                                        : lib.openDlg(nullptr, req, files, io, true, nullptr);
        outcome.accepted = result != nullptr;
        return outcome;
    }

    // Esc cancels and Return presses OK, at every target.
    void checkKeys(bool save, const std::vector<KeyTarget>& targets,
                   const std::function<void(JQFileDialog&, const KeyTarget&)>& prepare) {
        for (const KeyTarget& t : targets) {
            auto ready = [&](JQFileDialog& d) { prepare(d, t); };
            const KeyOutcome escaped = press(save, t, Qt::Key_Escape, ready);
            EXPECT_TRUE(escaped.reached) << t.what << " never held the focus";
            EXPECT_TRUE(escaped.closedOnKey && !escaped.accepted)
                << "Esc at " << t.what << " left the dialog open";
            const KeyOutcome returned = press(save, t, Qt::Key_Return, ready);
            if (t.button) {
                EXPECT_TRUE(returned.buttonPressed && !returned.closedOnKey)
                    << "Return at " << t.what << " did not press it";
                continue;
            }
            EXPECT_TRUE(returned.closedOnKey && returned.accepted)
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
            for (KeyTarget& t : focusTargets(d, type, type == 0)) targets.push_back(std::move(t));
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
            for (KeyTarget& t : focusTargets(d, d.currentType(), targets.empty())) {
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
