// The document a dialog command works on stays the one the user chose: with two documents open,
// every dialog command of the 編集, ｱﾚﾝｼﾞ, 選択範囲 and ﾌｨﾙﾀ menus, opened by the keyboard while
// the focus is in the command panel or with the mouse from the menu bar, recording or not,
// confirmed or cancelled, changes the active document alone; that document is still the active
// one once the main window has the focus back, and Ctrl+Z then undoes the change there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "filters/filter_makers.h"
#include "filters/run/filter_window.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/view.h"
#include "program/start/program_start.h"
#include "recorder/macro.h"
#include "recorder/macro_command_table.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/dialog_show_watch.h"
#include "tests/ui/app/menu_command_ids.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"
#include "ui/colour/colour_windows.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/filter/view_filter_wiring.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kFloatSelection = 33508;
const char* const kDialogMenus[] = {"編集(&E)", "ｱﾚﾝｼﾞ(&A)", "選択範囲(&S)", "ﾌｨﾙﾀ(&L)"};

// A dialog command as the menu bar holds it: the menus down to its item.
struct MenuCommand {
    uint32_t id = 0;
    std::string path;             // titles and text, for messages
    std::vector<QAction*> chain;  // the top menu's action first, the item last
};

// The key of a menu text's mnemonic ("ﾌｨﾙﾀ(&L)" -> L), 0 without one.
int mnemonicKey(const QString& text) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    return mnemonic.isEmpty() ? 0 : mnemonic[0].key();
}

void collectDialogCommands(QMenu& menu, std::vector<QAction*> chain, const std::string& path,
                           std::vector<MenuCommand>& out) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        std::vector<QAction*> here = chain;
        here.push_back(action);
        const std::string text = path + " > " + action->text().toStdString();
        if (QMenu* sub = action->menu()) {
            collectDialogCommands(*sub, here, text, out);
            continue;
        }
        // The items that open a dialog end their text with an ellipsis.
        if (!action->text().section(QLatin1Char('\t'), 0, 0).contains(QStringLiteral("...")))
            continue;
        out.push_back({CMDIFrameWnd::commandOf(*action), text, here});
    }
}

// Answers the dialogs a command opens with a key at the control holding their focus, as a user
// would: Return confirms, Esc cancels. Message boxes take their default button.
class DialogAnswerer : public appuitest::DialogShowWatch {
  public:
    void start(int key) {
        key_ = key;
        dialogs.clear();
        answering_ = true;
    }
    void stop() { answering_ = false; }
    std::vector<std::string> dialogs;

  protected:
    // Called once a dialog's modal loop runs.
    void answer(const QPointer<QDialog>& dialog) override {
        if (!answering_ || !dialog || !dialog->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog.data())) {
            dialogs.push_back("message \"" + box->text().toStdString() + "\"");
            if (QPushButton* button = box->defaultButton())
                button->click();
            else
                box->reject();
            return;
        }
        dialogs.push_back(dialog->windowTitle().toStdString());
        QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog.data();
        QTest::keyClick(target, Qt::Key(key_));
        if (dialog && dialog->isVisible()) dialog->reject();
    }
    int key_ = Qt::Key_Escape;
    bool answering_ = false;
};

// Recording or not.
class ActiveDocumentDialogs : public appuitest::PrivateFoldersTest,
                              public ::testing::WithParamInterface<bool> {
  protected:
    // The program's dialogs, as it installs them at start.
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        registerFilterCommandMakers();
        // Registers once per process; an earlier test may have put the plain makers back since.
        registerFilterDialogMakers();
        for (const FilterDialogCommandRow& row : filterDialogCommands()) row.registerMaker();
        installViewFilterSeams();
        installColourWindows();
        installBookPages();
    }
    void TearDown() override {
        answerer.stop();
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        registerFilterCommandMakers();
        for (int id : {159, 160, 161, 165}) registerFilterWindow(id, {});
        setViewDialogRunner(164, {});
        PrivateFoldersTest::TearDown();
    }

    std::filesystem::path picture(const std::string& name, QRgb colour) {
        QImage image(24, 16, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, ((x / 4 + y / 4) % 2) ? colour : qRgb(250, 250, 250));
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    // x1 opened first, then x2, which is the active one.
    bool start() {
        QStringList line{QStringLiteral("lumicraft"), QStringLiteral("-nosplash")};
        line << QString::fromStdString(picture("x1.png", qRgb(200, 0, 0)).string())
             << QString::fromStdString(picture("x2.png", qRgb(0, 0, 200)).string());
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments(line);
        if (!app->InitInstance()) return false;
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        if (!frame) return false;
        for (const auto& doc : app->docTemplate()->documents()) {
            auto* zud = dynamic_cast<CZudDoc*>(doc.get());
            if (doc->GetPathName().ends_with("x1.png")) x1 = zud;
            if (doc->GetPathName().ends_with("x2.png")) x2 = zud;
        }
        return x1 && x2 && frame->GetActiveDocument() == x2;
    }

    // Runs the commands on both documents, x2 last.
    void prepareBoth(std::initializer_list<uint32_t> ids) {
        for (CZudDoc* doc : {x1, x2}) {
            choose(*doc);
            for (uint32_t id : ids) frame->routeCommand(id);
        }
    }

    size_t recordedSteps() const {
        size_t steps = 0;
        for (const auto& recorder : recorderBook()->rows().list().recorders)
            steps += recorder->steps.size();
        return steps;
    }

    // As a click on the document's title bar.
    void choose(CZudDoc& doc) {
        CMDIChildWnd* child = doc.views().front()->GetParentFrame();
        frame->mdiArea()->setActiveSubWindow(child);
        pumpUntil([&] { return frame->GetActiveDocument() == &doc; }, 1000);
    }

    // Asked again while the focus given back to a closed dialog's opener is still on its way.
    void activate(QWidget& window) {
        pumpUntil(
            [&] {
                if (QApplication::activeWindow() == &window) return true;
                window.activateWindow();
                return false;
            },
            1000);
    }

    void waitIdle() {
        pumpUntil([this] { return !QApplication::activeModalWidget() && !x1->busy && !x2->busy; },
                  20000);
    }

    std::vector<MenuCommand> dialogCommands() const {
        std::vector<MenuCommand> out;
        for (QMenu* menu : frame->menusOf(frame->shownMenu()))
            for (const char* title : kDialogMenus)
                if (menu->title() == QString::fromUtf8(title))
                    collectDialogCommands(*menu, {menu->menuAction()}, title, out);
        return out;
    }

    // The user's way in: Alt and the menu's mnemonic where the focus is, then down the
    // submenus and Return on the item.
    void chooseByKeys(const MenuCommand& command) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << command.path;
        const int top = mnemonicKey(command.chain.front()->text());
        ASSERT_NE(top, 0) << command.path;
        QTest::keyClick(focus, Qt::Key(top), Qt::AltModifier);
        for (size_t i = 1; i < command.chain.size(); ++i) {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(popup) << command.path << ": no menu open at step " << i;
            popup->setActiveAction(command.chain[i]);
            QTest::keyClick(popup, i + 1 < command.chain.size() ? Qt::Key_Right : Qt::Key_Return);
        }
    }

    // Runs the command as the user chooses it (keys from the command panel, else the mouse on
    // the menu bar) and answers its dialog with the key; x2 is the document chosen.
    void runAndUndo(const MenuCommand& command, bool keys, int answer) {
        const bool recording = GetParam();
        const std::string what = command.path + (keys ? ", by keys from the panel" : ", by mouse") +
                                 (answer == Qt::Key_Return ? ", OK" : ", Cancel");
        choose(*x2);
        const int32_t before1 = x1->state.undo.undoCount();
        const int32_t before2 = x2->state.undo.undoCount();
        const size_t stepsBefore = recordedSteps();
        answerer.start(answer);
        if (keys) {
            // Right after a button of the recorder book: the panel has the focus.
            activate(*frame->commandPanel());
            if (recording) {
                const CEleMacroView& rows = recorderBook()->rows();
                QWidget* record = rows.control(CEleMacroView::kRecordRecorder);
                if (!record->isVisible()) record = rows.control(CEleMacroView::kRecordStep);
                QTest::mouseClick(record, Qt::LeftButton);
            }
            chooseByKeys(command);
        } else {
            activate(*frame);
            command.chain.back()->trigger();
        }
        waitIdle();
        answerer.stop();
        EXPECT_FALSE(answerer.dialogs.empty()) << what << ": no dialog";
        // The window manager gives the focus back to the dialog's owner.
        activate(*frame);
        EXPECT_EQ(frame->GetActiveDocument(), x2) << what;
        EXPECT_EQ(x1->state.undo.undoCount(), before1) << what << ": the other document";
        const int32_t after2 = x2->state.undo.undoCount();
        const size_t steps = recordedSteps() - stepsBefore;
        if (answer == Qt::Key_Escape) {
            EXPECT_EQ(after2, before2) << what;
            EXPECT_EQ(steps, 0u) << what;
        } else if (!recording) {
            EXPECT_EQ(steps, 0u) << what;
        } else {
            // A confirmed dialog that changed nothing may still be a step.
            EXPECT_EQ(steps, after2 != before2 ? 1u : std::min(steps, size_t(1))) << what;
            const CMacroCmd* step = recorderBook()->rows().list().currentStep();
            if (steps == 1 && step) {
                EXPECT_EQ(step->command()->getCode(), macroCodeOfCommand(int32_t(command.id)))
                    << what;
            }
        }
        if (after2 == before2) return;
        // The next command, by its key where the focus now is.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        waitIdle();
        EXPECT_EQ(x2->state.undo.undoCount(), before2) << what << ": Ctrl+Z";
        EXPECT_EQ(x1->state.undo.undoCount(), before1) << what << ": Ctrl+Z";
    }

    void runEachWay(const MenuCommand& command) {
        for (const bool keys : {true, false})
            for (const int answer : {Qt::Key_Return, Qt::Key_Escape})
                runAndUndo(command, keys, answer);
    }

    std::unique_ptr<CZudApp> app;
    CZudMainFrame* frame = nullptr;
    CZudDoc* x1 = nullptr;
    CZudDoc* x2 = nullptr;
    DialogAnswerer answerer;
};

TEST_P(ActiveDocumentDialogs, TheChosenDocumentStaysActiveTakesTheChangeAndItsUndo) {
    ASSERT_TRUE(start());
    const std::vector<MenuCommand> commands = dialogCommands();
    ASSERT_GT(commands.size(), 80u) << "the dialog commands of the four menus";
    UZudEleMacro* book = recorderBook();
    ASSERT_TRUE(book);
    ASSERT_TRUE(frame->commandPanel());
    CpBookBox::instance()->selectTab(kRecorderBookTab);
    if (GetParam()) {
        book->rows().runCommand(kMacroNewRecorder);
        ASSERT_EQ(frame->recording, 1);
    }
    // Both documents hold a selection, so the commands that work on one are enabled; those
    // that work on a floating selection come after it floats.
    prepareBoth({kSelectAll});
    std::vector<const MenuCommand*> needFloat;
    for (const MenuCommand& command : commands) {
        if (frame->queryCommand(command.id).enabled())
            runEachWay(command);
        else
            needFloat.push_back(&command);
    }
    prepareBoth({kFloatSelection});
    for (const MenuCommand* command : needFloat) {
        EXPECT_TRUE(frame->queryCommand(command->id).enabled()) << command->path;
        runEachWay(*command);
    }
}

INSTANTIATE_TEST_SUITE_P(Recorder, ActiveDocumentDialogs, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Recording" : "NotRecording";
                         });

}  // namespace
