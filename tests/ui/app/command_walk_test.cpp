// The command walk: the program's main window with one document of each kind, every action of
// the menu bar (depth first) and of the tool bars triggered once. An enabled action must do
// something a user can see; a greyed one is listed. Modal dialogs are cancelled and message
// boxes answered with their default button while the action runs. On one document the walk
// also presses every enabled button, check box and radio button of the command panel's boxes
// and of the books, page by page: each must change what the panel or the document shows (the
// control's own look aside) or the tool it makes; a control greyed in every state it meets must
// have the condition that enables it listed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "document/zud_doc.h"
#include "filters/filter_makers.h"
#include "filters/run/filter_window.h"
#include "platform/controls/control_id.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "program/start/program_start.h"
#include "tests/imgcore/dialogs/file_dialog_key_targets.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tools/params/cmd/data_cmd_para_base.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/boxes/cp_color_box.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/pages/sample_box_base.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kExitCommand = 57665;
constexpr uint32_t kSaveAsCommand = 57604;

// Ends whatever modal window or popup an action opened: message boxes take their default
// button, dialogs are cancelled, popups closed. Counts what it answered.
class ModalAnswerer : public QObject {
  public:
    ModalAnswerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
    }
    void start() {
        answered.clear();
        timer_.start();
    }
    void stop() { timer_.stop(); }
    void answer() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            answered.push_back("popup");
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            answered.push_back("message \"" + box->text().toStdString() + "\"");
            if (QAbstractButton* button = box->defaultButton())
                button->click();
            else if (QAbstractButton* escape = box->escapeButton())
                escape->click();
            else
                box->reject();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            answered.push_back("dialog \"" + dialog->windowTitle().toStdString() + "\"");
            // The first dialog of an action may be answered with a key, as a user would.
            if (key != 0 && !keyed && !qobject_cast<QFileDialog*>(dialog)) {
                pressKey(*dialog);
                return;
            }
            dialog->reject();
            return;
        }
        answered.push_back("window \"" + modal->windowTitle().toStdString() + "\"");
        // A window that hosts a dialog (the library's file dialogs) ends with it.
        if (auto* inner = modal->findChild<QDialog*>()) {
            inner->reject();
            return;
        }
        modal->close();
    }
    std::vector<std::string> answered;

    // With a key (Qt::Key_Escape or Qt::Key_Return), the first dialog an action opens gets it
    // at the control holding its focus; what followed is kept.
    int key = 0;
    bool keyed = false;
    struct KeyOutcome {
        std::string dialog;           // class and title
        std::string focus;            // the control the key went to
        bool closed = false;          // the dialog ended on the key
        int result = -1;              // QDialog::result() after it
        bool defaultPressed = false;  // the button that was the default when the key came
        std::string defaultButton;
        int buttons = 0;  // push buttons in the dialog
    } outcome;

  private:
    // A control in words: its class, id, text and where it lies.
    static std::string describe(const QWidget& w) {
        std::string out =
            std::string(w.metaObject()->className()) + " " + w.objectName().toStdString();
        if (auto* b = qobject_cast<const QAbstractButton*>(&w))
            out += " \"" + b->text().toStdString() + "\"";
        if (w.parentWidget())
            out += std::string(" in ") + w.parentWidget()->metaObject()->className();
        return out + " at " + std::to_string(w.x()) + "," + std::to_string(w.y());
    }
    // The control a user's key reaches: the focus, or the first control that takes it.
    static QWidget* keyTarget(QDialog& dialog) {
        if (QWidget* focus = dialog.focusWidget(); focus && focus->isVisible()) return focus;
        QWidget* w = dialog.nextInFocusChain();
        for (int guard = 0; w && w != &dialog && guard < 10000; ++guard) {
            if (dialog.isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                return w;
            }
            w = w->nextInFocusChain();
        }
        return &dialog;
    }
    void pressKey(QDialog& dialog) {
        keyed = true;
        outcome = {};
        outcome.dialog = std::string(dialog.metaObject()->className()) + " \"" +
                         dialog.windowTitle().toStdString() + "\"";
        QWidget* target = keyTarget(dialog);
        outcome.focus = describe(*target);
        QPointer<QPushButton> defaultButton;
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->isEnabled()) defaultButton = b;
        QMetaObject::Connection pressed;
        if (defaultButton) {
            outcome.defaultButton = describe(*defaultButton);
            pressed = QObject::connect(defaultButton, &QPushButton::clicked, defaultButton,
                                       [this] { outcome.defaultPressed = true; });
        }
        outcome.buttons = int(dialog.findChildren<QPushButton*>().size());
        QPointer<QDialog> alive(&dialog);
        QTest::keyClick(target, Qt::Key(key));
        // A wizard's default button leads through its pages: Return again at each new page.
        for (int page = 0; page < 4 && key != Qt::Key_Escape && alive && alive->isVisible() &&
                           defaultButton && outcome.defaultPressed && defaultButton->isDefault();
             ++page) {
            target = keyTarget(*alive);
            outcome.focus += " then " + describe(*target);
            QTest::keyClick(target, Qt::Key(key));
        }
        QObject::disconnect(pressed);
        if (!alive) {
            outcome.closed = true;
            return;
        }
        outcome.closed = !alive->isVisible();
        outcome.result = alive->result();
        if (!outcome.closed) alive->reject();
    }

    QTimer timer_;
};

// Counts the windows that became visible (dialogs, message boxes, tool windows), menus aside.
class ShownWindows : public QObject {
  public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    std::vector<std::string> shown;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget) &&
                widget->windowType() != Qt::ToolTip)
                shown.push_back(std::string(widget->metaObject()->className()) + " \"" +
                                widget->windowTitle().toStdString() + "\"");
        }
        return QObject::eventFilter(object, event);
    }
};

// What a user can see of the program, to tell whether an action did something.
struct Observation {
    std::vector<std::string> documents;  // title, path, modified, undo counts
    std::string views;                   // pictures of the views, zoom
    std::string frame;                   // geometry, caption, bars, children, top windows
    std::map<uint32_t, int> checks;      // check marks of every menu action
    bool operator==(const Observation&) const = default;
};

std::string hashOf(const QImage& image) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constBits()),
                                static_cast<qsizetype>(image.sizeInBytes())));
    return hash.result().toHex().toStdString();
}

std::string rectText(const QRect& r) {
    std::ostringstream out;
    out << r.x() << ',' << r.y() << ',' << r.width() << 'x' << r.height();
    return out.str();
}

// One document kind: how its file is made.
struct DocumentKind {
    const char* name;
    const char* file;
    std::vector<std::string> convertArguments;  // ImageMagick, the output path appended
};

class CommandWalk : public appuitest::PrivateFoldersTest {
  protected:
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        // The walk's own copies of the fixtures: a command may save over its document.
    }
    void TearDown() override {
        answerer.stop();
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    static bool runTool(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000)) return false;
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    static QStringList toQt(const std::vector<std::string>& list) {
        QStringList out;
        for (const std::string& s : list) out << QString::fromStdString(s);
        return out;
    }

    // Writes the document of the kind into the private folder; its path.
    std::filesystem::path makeDocument(const DocumentKind& kind) {
        const std::filesystem::path path = files() / kind.file;
        if (std::string(kind.file).ends_with(".zjx")) {
            // Two layers through the shell's own native writer.
            const std::filesystem::path base = files() / "base.pam", top = files() / "top.pam";
            EXPECT_TRUE(
                runTool(QStringLiteral("convert"),
                        {QStringLiteral("logo:"), QStringLiteral("-resize"),
                         QStringLiteral("80x60!"), QStringLiteral("-alpha"), QStringLiteral("set"),
                         QString::fromStdString("PAM:" + base.string())}));
            EXPECT_TRUE(runTool(
                QStringLiteral("convert"),
                {QStringLiteral("-size"), QStringLiteral("80x60"), QStringLiteral("xc:none"),
                 QStringLiteral("-fill"), QStringLiteral("green"), QStringLiteral("-draw"),
                 QStringLiteral("rectangle 8,8 40,30"),
                 QString::fromStdString("PAM:" + top.string())}));
            const QString probe = QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../tools/app_probe/app_probe");
            EXPECT_TRUE(QFileInfo::exists(probe)) << "app_probe is not built";
            EXPECT_TRUE(
                runTool(probe, {QStringLiteral("zjx-write"), QString::fromStdString(base.string()),
                                QString::fromStdString(path.string()),
                                QString::fromStdString("layer=" + top.string())}));
            return path;
        }
        std::vector<std::string> arguments = kind.convertArguments;
        arguments.push_back(path.string());
        EXPECT_TRUE(runTool(QStringLiteral("convert"), toQt(arguments)));
        return path;
    }

    bool startWith(const std::filesystem::path& document) {
        QStringList line{QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                         QString::fromStdString(document.string())};
        app = std::make_unique<CZudApp>();
        // Every dialog and window the program installs, through its own start-up.
        installProgram(*app);
        app->setArguments(line);
        if (!app->InitInstance()) return false;
        frame = app->m_pMainWnd;
        fixturePath = document.string();
        return frame && fixtureDocument();
    }

    CDocument* fixtureDocument() const {
        for (const auto& doc : app->docTemplate()->documents())
            if (doc->GetPathName() == fixturePath) return doc.get();
        return nullptr;
    }

    bool anyDocumentBusy() const {
        for (const auto& doc : app->docTemplate()->documents())
            if (auto* zud = dynamic_cast<CZudDoc*>(doc.get()); zud && zud->busy) return true;
        return false;
    }

    // Lets the views draw everything they still owe.
    void settle() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (CMDIChildWnd* child : frame->children())
            if (auto* view = dynamic_cast<CZudView*>(child->GetActiveView()))
                for (int i = 0; i < 200 && view->drawProgressive(1000, true) > 0; ++i) {
                }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    Observation observe() {
        settle();
        Observation seen;
        for (const auto& docTemplate : app->templates())
            for (const auto& doc : docTemplate->documents()) {
                std::ostringstream line;
                line << doc->GetTitle() << '|' << doc->GetPathName() << '|' << doc->IsModified();
                // A save shows in the file it wrote.
                std::error_code ec;
                const auto written = std::filesystem::last_write_time(doc->GetPathName(), ec);
                if (!ec) line << '|' << written.time_since_epoch().count();
                if (auto* zud = dynamic_cast<CZudDoc*>(doc.get()))
                    line << '|' << zud->state.undo.undoCount() << '/' << zud->state.undo.redoCount()
                         << '|' << zud->state.getWidth() << 'x' << zud->state.getHeight();
                seen.documents.push_back(line.str());
            }
        std::ostringstream views, top;
        for (CMDIChildWnd* child : frame->children()) {
            top << "child " << child->windowTitle().toStdString() << ' '
                << rectText(child->geometry()) << ' ' << int(child->windowState()) << ';';
            if (auto* view = dynamic_cast<CZudView*>(child->GetActiveView()))
                views << view->zoomFactor() << ' ' << hashOf(view->grab().toImage()) << ';';
        }
        top << "active " << frame->MDIGetActive() << ';';
        top << frame->windowTitle().toStdString() << ' ' << rectText(frame->geometry()) << ' '
            << int(frame->windowState()) << ';';
        for (QToolBar* bar : frame->findChildren<QToolBar*>()) top << bar->isVisible();
        for (QStatusBar* bar : frame->findChildren<QStatusBar*>()) top << bar->isVisible();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !qobject_cast<QMenu*>(window))
                top << " top " << window->metaObject()->className() << ' '
                    << window->windowTitle().toStdString();
        seen.views = views.str();
        seen.frame = top.str() + " clipboard " + std::to_string(clipboardChanges);
        for (QMenu* menu : frame->menusOf(frame->shownMenu())) collectChecks(*menu, seen.checks);
        return seen;
    }

    void collectChecks(QMenu& menu, std::map<uint32_t, int>& checks) {
        emit menu.aboutToShow();
        for (QAction* action : menu.actions()) {
            if (QMenu* sub = action->menu()) {
                collectChecks(*sub, checks);
                continue;
            }
            if (uint32_t id = CMDIFrameWnd::commandOf(*action))
                checks[id] = action->isCheckable() ? int(action->isChecked()) : -1;
        }
    }

    // What differs between two observations, in words; empty when nothing.
    static std::string difference(const Observation& a, const Observation& b) {
        std::string what;
        if (a.documents.size() != b.documents.size())
            what += "documents " + std::to_string(a.documents.size()) + "->" +
                    std::to_string(b.documents.size()) + " ";
        else if (a.documents != b.documents)
            what += "document changed ";
        if (a.views != b.views) what += "view changed ";
        if (a.frame != b.frame) what += "window changed ";
        if (a.checks != b.checks) what += "check changed ";
        return what;
    }

    // Puts the walk back on its document: other documents closed without asking, the
    // fixture's window active (reopened when an action closed it).
    void restoreFixture() {
        answerer.start();
        std::vector<CDocument*> others;
        for (const auto& docTemplate : app->templates())
            for (const auto& doc : docTemplate->documents())
                if (doc->GetPathName() != fixturePath) others.push_back(doc.get());
        for (CDocument* doc : others) doc->OnCloseDocument();
        if (!fixtureDocument()) app->OpenDocumentFile(fixturePath.c_str());
        CDocument* doc = fixtureDocument();
        if (doc && !doc->views().empty()) {
            // Extra windows of the document go; the first one becomes active.
            const std::vector<CView*> views = doc->views();
            for (size_t i = 1; i < views.size(); ++i) views[i]->destroyFrame();
        }
        // Off the cascade's first place, where a user's window seldom stays: 重ねて表示 then
        // has a window to move.
        for (CMDIChildWnd* child : frame->children())
            if (child->GetActiveDocument() == doc) {
                frame->mdiArea()->setActiveSubWindow(child);
                if (!child->isMaximized() && !child->isMinimized()) child->move(17, 11);
            }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        answerer.stop();
    }

    // Every action of the shown menus, depth first, with its menu path.
    void listActions(QMenu& menu, const std::string& path,
                     std::vector<std::pair<std::string, QAction*>>& out) {
        emit menu.aboutToShow();
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) continue;
            const std::string name = path + " > " + action->text().toStdString();
            if (QMenu* sub = action->menu())
                listActions(*sub, name, out);
            else
                out.emplace_back(name, action);
        }
    }

    struct Step {
        std::string path;
        uint32_t id;
        bool enabled;
        std::string happened;
    };

    // Triggers the action of the id found by its path in the shown menus or tool bars, after
    // the update handlers ran; the step it made.
    Step trigger(const std::string& path, uint32_t id, QAction* action) {
        Step step{path, id, false, {}};
        frame->updateAction(*action);
        step.enabled = action->isEnabled();
        if (!step.enabled) {
            step.happened = "greyed";
            return step;
        }
        const Observation before = observe();
        ShownWindows shown;
        answerer.start();
        action->trigger();
        pumpUntil([] { return false; }, 30);
        for (int i = 0;
             i < 100 && (QApplication::activeModalWidget() || QApplication::activePopupWidget());
             ++i)
            pumpUntil([] { return false; }, 10);
        // A filter that goes on in its worker ends with a message to the view.
        pumpUntil([this] { return !anyDocumentBusy(); }, 20000);
        answerer.stop();
        const std::vector<std::string> answered = answerer.answered;
        if (!app || !app->m_pMainWnd) {
            step.happened = "main window gone";
            return step;
        }
        const Observation after = observe();
        std::string what = difference(before, after);
        for (const std::string& s : shown.shown) what += "shown " + s + " ";
        for (const std::string& s : answered) what += "answered " + s + " ";
        step.happened = what.empty() ? "NOTHING" : what;
        // A changed fixture is opened again, so that every action meets it as made (a fill of
        // the whole picture would leave the margin trim nothing to do).
        if (CDocument* doc = fixtureDocument(); doc && doc->IsModified()) {
            answerer.start();
            doc->OnCloseDocument();
            answerer.stop();
        }
        restoreFixture();
        return step;
    }

    // Walks every menu action (exit last) and every tool-bar action once.
    void walk(const DocumentKind& kind) {
        const std::filesystem::path document = makeDocument(kind);
        ASSERT_TRUE(startWith(document)) << kind.name;
        QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, frame,
                         [this] { ++clipboardChanges; });
        restoreFixture();

        std::vector<Step> steps;
        std::set<std::string> walked;
        auto walkMenus = [&] {
            std::vector<std::pair<std::string, QAction*>> actions;
            for (QMenu* menu : frame->menusOf(frame->shownMenu()))
                listActions(*menu, menu->title().toStdString(), actions);
            return actions;
        };
        // The menu bar may be rebuilt by an action (documents closed and reopened), so each
        // action is found again by its path before it runs.
        const std::vector<std::pair<std::string, QAction*>> first = walkMenus();
        std::vector<std::pair<std::string, uint32_t>> order;
        for (const auto& [path, action] : first)
            order.emplace_back(path, CMDIFrameWnd::commandOf(*action));
        for (QToolBar* bar : frame->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (uint32_t id = CMDIFrameWnd::commandOf(*action))
                    order.emplace_back("tool bar > " + action->text().toStdString() + " (" +
                                           std::to_string(id) + ")",
                                       id);
        std::optional<std::pair<std::string, uint32_t>> exitStep;
        for (const auto& [path, id] : order) {
            if (id == kExitCommand) {
                exitStep = {path, id};
                continue;
            }
            QAction* action = nullptr;
            if (path.starts_with("tool bar > ")) {
                for (QToolBar* bar : frame->findChildren<QToolBar*>())
                    for (QAction* a : bar->actions())
                        if (CMDIFrameWnd::commandOf(*a) == id) action = a;
            } else {
                // By its path; an item whose text changed (a recent file) by its id.
                const auto actions = walkMenus();
                for (const auto& [p, a] : actions)
                    if (p == path) action = a;
                for (const auto& [p, a] : actions)
                    if (!action && CMDIFrameWnd::commandOf(*a) == id) action = a;
            }
            if (!action) {
                steps.push_back({path, id, false, "GONE"});
                continue;
            }
            std::fprintf(stderr, "walk: %s\n", path.c_str());
            steps.push_back(trigger(path, id, action));
            ASSERT_TRUE(fixtureDocument()) << "after " << path;
        }
        if (exitStep) {
            // Exit ends the window: its own step, last.
            Step step{exitStep->first, exitStep->second, false, {}};
            step.enabled = frame->queryCommand(kExitCommand).enabled();
            if (step.enabled) {
                // The question about unsaved changes is answered No: the walk's edits may be in
                // a format the library reads but cannot write (PSD), whose save would go on as
                // Save As, which the answerer cancels.
                CDocument::setSavePrompt(
                    [](CDocument&) { return CDocument::SavePromptAnswer::discard; });
                answerer.start();
                frame->routeCommand(kExitCommand);
                pumpUntil([this] { return !frame->isVisible(); }, 3000);
                answerer.stop();
                step.happened = frame->isVisible() ? "NOTHING" : "main window closed";
            } else {
                step.happened = "greyed";
            }
            steps.push_back(step);
        }

        std::ostringstream report;
        int inert = 0, greyed = 0;
        for (const Step& s : steps) {
            report << kind.name << " | " << s.path << " | " << s.id << " | "
                   << (s.enabled ? "enabled" : "greyed") << " | " << s.happened << '\n';
            if (s.enabled && s.happened == "NOTHING") ++inert;
            if (!s.enabled) ++greyed;
        }
        std::fputs(report.str().c_str(), stdout);
        std::printf("%s: %zu actions, %d greyed, %d enabled but inert\n", kind.name, steps.size(),
                    greyed, inert);
        for (const Step& s : steps) {
            EXPECT_FALSE(s.enabled && s.happened == "NOTHING" && !menuInertAllowed(s.id))
                << kind.name << ": enabled action does nothing: " << s.path << " (" << s.id << ")";
            EXPECT_NE(s.happened, "GONE") << s.path;
        }
    }

    // Enabled menu actions that may change nothing on the walk's picture: 余白を削除 is offered
    // whenever a view is ready and leaves a picture without a white margin as it is. Whether
    // the picture has no margin is read from the file itself: each of its four edges holds a
    // pixel that is not white.
    bool menuInertAllowed(uint32_t id) const {
        if (id != 33112) return false;
        const QImage picture(QString::fromStdString(fixturePath));
        if (picture.isNull()) return false;
        const int w = picture.width(), h = picture.height();
        auto inked = [&](int x0, int y0, int dx, int dy, int n) {
            for (int i = 0; i < n; ++i)
                if ((picture.pixel(x0 + i * dx, y0 + i * dy) & 0xFFFFFF) != 0xFFFFFF) return true;
            return false;
        };
        return inked(0, 0, 1, 0, w) && inked(0, h - 1, 1, 0, w) && inked(0, 0, 0, 1, h) &&
               inked(w - 1, 0, 0, 1, h);
    }

    // --- the controls of the command panel's boxes and of the books ---

    // A control's name: the control ids (or class names) from its window down to it.
    static std::string controlPath(const QWidget& control) {
        std::string path;
        for (const QWidget* w = &control; w && !w->isWindow(); w = w->parentWidget()) {
            const int id = platform::controlIdOf(*w);
            const std::string part = id > 0 ? std::to_string(id) : w->metaObject()->className();
            path = path.empty() ? part : part + "/" + path;
        }
        return path;
    }

    // What the panel shows and holds, the pressed control's own rectangle left out (a latching
    // button's or a check box's own look is not what it does).
    std::string panelLook(const QWidget* pressed) {
        std::ostringstream out;
        std::vector<QWidget*> windows;
        if (auto* main = dynamic_cast<CZudMainFrame*>(frame))
            if (CCommandPanelWnd* panel = main->commandPanel()) windows.push_back(panel);
        if (CpBookBox* books = CpBookBox::instance()) windows.push_back(books->window());
        for (size_t i = 0; i < windows.size(); ++i) {
            if (std::find(windows.begin(), windows.begin() + i, windows[i]) != windows.begin() + i)
                continue;
            QImage picture = windows[i]->grab().toImage();
            if (pressed && pressed->window() == windows[i]) {
                QPainter painter(&picture);
                painter.fillRect(QRect(pressed->mapTo(windows[i], QPoint(0, 0)), pressed->size()),
                                 Qt::black);
            }
            out << hashOf(picture) << ' ' << rectText(windows[i]->geometry()) << ' '
                << windows[i]->isVisible() << ';';
        }
        // The tool as it paints next: its id and its record.
        if (auto* main = dynamic_cast<CZudMainFrame*>(frame))
            if (CCommandPanelWnd* panel = main->commandPanel()) {
                JQ::CCommandPanel& model = panel->model();
                if (JQ::DataCmdParaBase* record = model.currentRecord()) {
                    std::vector<uint8_t> bytes(size_t(std::max(record->getBlock(nullptr), 0)));
                    if (!bytes.empty()) record->getBlock(bytes.data());
                    out << record->toolId << ':'
                        << QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                      qsizetype(bytes.size()))
                               .toHex()
                               .toStdString();
                }
                // The colour and tone show on the swatches and the tone frame; the samples kept
                // show when their page is chosen.
                if (auto* colours = dynamic_cast<CpColorBox*>(panel->box(3)))
                    for (int page : {0, 5})
                        if (auto* samples = dynamic_cast<SampleBoxBase*>(colours->page(page)))
                            for (int i = 0; i < samples->tabCount(); ++i)
                                out << ' ' << samples->list(i).count();
            }
        return out.str();
    }

    // The controls a user can press now: visible, of the panel's window or the book box.
    std::vector<QAbstractButton*> pressableControls() {
        std::vector<QAbstractButton*> out;
        std::vector<QWidget*> roots;
        if (auto* main = dynamic_cast<CZudMainFrame*>(frame))
            if (CCommandPanelWnd* panel = main->commandPanel()) roots.push_back(panel);
        if (CpBookBox* books = CpBookBox::instance()) roots.push_back(books);
        for (QWidget* root : roots)
            for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
                if (button->isVisible() && std::find(out.begin(), out.end(), button) == out.end())
                    out.push_back(button);
        return out;
    }

    struct ControlStep {
        std::string path;  // the state, then the control
        std::string control;
        std::string happened;
    };

    // Presses every enabled control shown in the current state once; those already pressed are
    // skipped, those greyed remembered.
    void pressControls(const std::string& state, const std::function<void()>& enter,
                       std::set<std::string>& pressed, std::set<std::string>& enabledSeen,
                       std::map<std::string, std::string>& greyed,
                       std::vector<ControlStep>& steps) {
        enter();
        std::vector<QPointer<QAbstractButton>> controls;
        for (QAbstractButton* control : pressableControls()) controls.emplace_back(control);
        for (const QPointer<QAbstractButton>& control : controls) {
            // A step before may have hidden or replaced it (another page, another tool).
            if (!control || !control->isVisible()) continue;
            // A latching button or a radio button that is on already does nothing by design
            // when pressed again; it is pressed in a state where it is off.
            auto* latching = dynamic_cast<CcCmdButton*>(control.data());
            if ((latching && latching->latching() && latching->isPressed()) ||
                (qobject_cast<QRadioButton*>(control) && control->isChecked()))
                continue;
            const std::string path = controlPath(*control);
            if (!control->isEnabled()) {
                greyed.emplace(path, state);
                continue;
            }
            enabledSeen.insert(path);
            if (!pressed.insert(path).second) continue;
            QPointer<QAbstractButton> live(control);
            const Observation before = observe();
            const std::string lookBefore = panelLook(live);
            ShownWindows shown;
            answerer.start();
            // A press as a user makes it: the pointer comes over the control first (a menu
            // button drops a press without a hover), and some controls change their state on
            // the release.
            {
                const QPointF at(control->rect().center());
                // The pointer stays over the control: a menu button's hover check reads where it
                // is, and a loaded machine may run that check before the press.
                QCursor::setPos(control->mapToGlobal(control->rect().center()));
                QMouseEvent hover(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton,
                                  Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(control, &hover);
            }
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
            pumpUntil([] { return false; }, 10);
            // A popup the control dropped (not modal) is waited for too, however slow the
            // answerer's turn comes.
            for (int i = 0; i < 100 && (QApplication::activeModalWidget() ||
                                        QApplication::activePopupWidget());
                 ++i)
                pumpUntil([] { return false; }, 10);
            pumpUntil([this] { return !anyDocumentBusy(); }, 20000);
            answerer.stop();
            const Observation after = observe();
            std::string what = difference(before, after);
            if (panelLook(live) != lookBefore) what += "panel changed ";
            for (const std::string& s : shown.shown) what += "shown " + s + " ";
            for (const std::string& s : answerer.answered) what += "answered " + s + " ";
            steps.push_back({state + " > " + path, path, what.empty() ? "NOTHING" : what});
            if (CDocument* doc = fixtureDocument(); doc && doc->IsModified()) {
                answerer.start();
                doc->OnCloseDocument();
                answerer.stop();
            }
            restoreFixture();
            enter();
        }
    }

    void walkPanelControls(const DocumentKind& kind) {
        QElapsedTimer clock;
        clock.start();
        const std::filesystem::path document = makeDocument(kind);
        ASSERT_TRUE(startWith(document)) << kind.name;
        auto* main = dynamic_cast<CZudMainFrame*>(frame);
        ASSERT_NE(main, nullptr);
        CCommandPanelWnd* panel = main->commandPanel();
        ASSERT_NE(panel, nullptr);
        auto* colours = dynamic_cast<CpColorBox*>(panel->box(3));
        ASSERT_NE(colours, nullptr);
        restoreFixture();

        std::set<std::string> pressed, enabledSeen;
        std::map<std::string, std::string> greyed;
        std::vector<ControlStep> steps;
        // Each page of the colour box and each book in turn, the boxes' own controls with
        // every one of them.
        // A step may hide the panel (its caption's hide button): it comes back for the next.
        const auto showPanel = [panel] {
            panel->setEnabled(true);
            panel->show();
        };
        for (int page = 0; page < kColorPageCount; ++page)
            pressControls(
                "colour page " + std::to_string(page),
                [&, page] {
                    showPanel();
                    colours->showPage(kColorModeColor, page);
                },
                pressed, enabledSeen, greyed, steps);
        for (int page = 0; page < kTonePageCount; ++page)
            pressControls(
                "tone page " + std::to_string(page),
                [&, page] {
                    showPanel();
                    colours->showPage(kColorModeTone, page);
                },
                pressed, enabledSeen, greyed, steps);
        for (int tab = 0; tab < kBookBoxPageCount; ++tab)
            pressControls(
                "book " + std::to_string(tab),
                [&, tab] {
                    showPanel();
                    // The books show wherever they live (inside the panel or in their bar).
                    if (CpBookBox* books = CpBookBox::instance()) {
                        for (QWidget* w = books; w && w != frame; w = w->parentWidget())
                            if (!w->isVisible()) w->show();
                        books->selectTab(tab);
                    }
                },
                pressed, enabledSeen, greyed, steps);

        std::ostringstream report;
        int inert = 0;
        for (const ControlStep& s : steps) {
            report << kind.name << " | " << s.path << " | " << s.happened;
            if (const auto allowed = panelInertAllowed().find(s.control);
                s.happened == "NOTHING" && allowed != panelInertAllowed().end())
                report << " (" << allowed->second << ')';
            report << '\n';
            if (s.happened == "NOTHING") ++inert;
        }
        int neverEnabled = 0;
        for (const auto& [path, state] : greyed) {
            if (enabledSeen.count(path)) continue;
            ++neverEnabled;
            const auto condition = panelEnablingConditions().find(path);
            report << kind.name << " | " << path << " | greyed in every state | "
                   << (condition != panelEnablingConditions().end() ? condition->second
                                                                    : "NO CONDITION KNOWN")
                   << '\n';
        }
        std::fputs(report.str().c_str(), stdout);
        std::printf("%s: %zu controls pressed, %d inert, %d greyed throughout, %lld ms\n",
                    kind.name, steps.size(), inert, neverEnabled,
                    static_cast<long long>(clock.elapsed()));
        for (const ControlStep& s : steps)
            if (s.happened == "NOTHING" && !panelInertAllowed().count(s.control))
                ADD_FAILURE() << "enabled control does nothing: " << s.path;
        for (const auto& [path, state] : greyed)
            if (!enabledSeen.count(path) && !panelEnablingConditions().count(path))
                ADD_FAILURE() << "control greyed in every state with no known condition: " << path;
    }

    // What enables a control the walk only meets greyed (a document state it does not make).
    static const std::map<std::string, std::string>& panelEnablingConditions() {
        static const std::map<std::string, std::string> conditions = {};
        return conditions;
    }

    // Enabled controls whose press changes nothing a user sees, with the reason.
    // Keys are the control's path of ids without the state (any state).
    static const std::map<std::string, std::string>& panelInertAllowed() {
        static const std::map<std::string, std::string> allowed = {
            {"831/2008", "the colours are black and white already in the walk's state"},
            {"1808", "the panel floats already: undocking leaves it where it is"},
            {"831/2007/837/2432",
             "the strip shows the record's colours already since its tab "
             "was chosen: reloading them changes nothing"},
            {"831/2007/839/2962", "no texture image is chosen: there is nothing to keep"},
            {"831/2007/842/2871", "no tone texture image is chosen: there is nothing to keep"},
            {"833/2476", "the picture beside 透明 only labels it"},
        };
        return allowed;
    }

    std::unique_ptr<CZudApp> app;
    CMDIFrameWnd* frame = nullptr;
    std::string fixturePath;
    ModalAnswerer answerer;
    int clipboardChanges = 0;
};

}  // namespace

// Every dialog the walk opens answers a user's keys at the control that holds its focus: Esc
// closes it and nothing changed; Return closes it through its default button. One document
// kind: the dialogs are the same on every kind that enables them.
class CommandWalkDialogKeys : public CommandWalk {
  protected:
    void TearDown() override {
        CommandWalk::TearDown();
        registerFilterCommandMakers();
        for (int id : {159, 160, 161, 165}) registerFilterWindow(id, {});
        setViewDialogRunner(164, {});
    }
    // Triggers the action with the answerer pressing the key in its first dialog; whether a
    // dialog took the key, and what the program showed before and after.
    bool triggerWithKey(QAction* action, int key, Observation& before, Observation& after) {
        before = observe();
        answerer.key = key;
        answerer.keyed = false;
        answerer.start();
        action->trigger();
        pumpUntil([] { return false; }, 30);
        for (int i = 0;
             i < 100 && (QApplication::activeModalWidget() || QApplication::activePopupWidget());
             ++i)
            pumpUntil([] { return false; }, 10);
        pumpUntil([this] { return !anyDocumentBusy(); }, 20000);
        answerer.stop();
        answerer.key = 0;
        const bool keyed = answerer.keyed;
        if (app && app->m_pMainWnd) after = observe();
        if (CDocument* doc = fixtureDocument(); doc && doc->IsModified()) {
            answerer.start();
            doc->OnCloseDocument();
            answerer.stop();
        }
        restoreFixture();
        return keyed;
    }

    void walkDialogKeys(const DocumentKind& kind) {
        const std::filesystem::path document = makeDocument(kind);
        ASSERT_TRUE(startWith(document)) << kind.name;
        restoreFixture();
        std::vector<std::pair<std::string, uint32_t>> order;
        {
            std::vector<std::pair<std::string, QAction*>> actions;
            for (QMenu* menu : frame->menusOf(frame->shownMenu()))
                listActions(*menu, menu->title().toStdString(), actions);
            for (const auto& [path, action] : actions)
                order.emplace_back(path, CMDIFrameWnd::commandOf(*action));
        }
        int dialogs = 0;
        for (const auto& [path, id] : order) {
            if (id == kExitCommand) continue;
            auto find = [&, path = path, id = id]() -> QAction* {
                std::vector<std::pair<std::string, QAction*>> actions;
                for (QMenu* menu : frame->menusOf(frame->shownMenu()))
                    listActions(*menu, menu->title().toStdString(), actions);
                for (const auto& [p, a] : actions)
                    if (p == path) return a;
                for (const auto& [p, a] : actions)
                    if (CMDIFrameWnd::commandOf(*a) == id) return a;
                return nullptr;
            };
            QAction* action = find();
            if (!action) continue;
            frame->updateAction(*action);
            if (!action->isEnabled()) continue;
            Observation before, after;
            if (!triggerWithKey(action, Qt::Key_Escape, before, after)) continue;
            ++dialogs;
            const auto escaped = answerer.outcome;
            std::printf("keys: %s | %s | focus %s | Esc closed %d result %d\n", path.c_str(),
                        escaped.dialog.c_str(), escaped.focus.c_str(), int(escaped.closed),
                        escaped.result);
            EXPECT_TRUE(escaped.closed)
                << path << ": Esc at " << escaped.focus << " left " << escaped.dialog << " open";
            EXPECT_EQ(escaped.result, int(QDialog::Rejected)) << path << " " << escaped.dialog;
            EXPECT_EQ(difference(before, after), "") << path << ": Esc changed something";
            if (!(action = find())) continue;
            frame->updateAction(*action);
            if (!action->isEnabled()) continue;
            ASSERT_TRUE(triggerWithKey(action, Qt::Key_Return, before, after)) << path;
            const auto returned = answerer.outcome;
            std::printf("keys: %s | Return closed %d default %s pressed %d\n", path.c_str(),
                        int(returned.closed), returned.defaultButton.c_str(),
                        int(returned.defaultPressed));
            // A box without buttons (the about box) ends on Return as on a click.
            if (returned.buttons == 0) {
                EXPECT_TRUE(returned.closed)
                    << path << ": Return left " << returned.dialog << " open";
                continue;
            }
            EXPECT_FALSE(returned.defaultButton.empty())
                << path << ": " << returned.dialog << " has no default button";
            EXPECT_TRUE(returned.closed && returned.defaultPressed)
                << path << ": Return at " << returned.focus << " in " << returned.dialog
                << " did not close it through " << returned.defaultButton;
            ASSERT_TRUE(fixtureDocument()) << "after " << path;
        }
        std::printf("%s: %d dialogs answered Esc and Return\n", kind.name, dialogs);
        EXPECT_GT(dialogs, 20);
    }
};

TEST_F(CommandWalkDialogKeys, EscapeCancelsAndReturnPressesTheDefaultButton) {
    walkDialogKeys(
        {"RGB 8-bit PNG", "rgb8.png", {"logo:", "-resize", "80x60", "-type", "TrueColor"}});
}

// The library's file dialogs behind 開く and 名前を付けて保存 answer a user's keys with the focus
// on any control of any format's option panel: Esc closes them with nothing changed; Return
// presses OK, and the file is saved or opened. (The walk above answers these dialogs without
// keys: their window hosts the file dialog beside the panels.)
class CommandWalkFileDialogKeys : public CommandWalk {
  protected:
    void TearDown() override {
        JQFileDialog::setDriver(nullptr);
        CommandWalk::TearDown();
    }
    // Runs the command with `drive` in the file dialog it opens; a message after the dialog
    // takes its default button.
    bool runDriven(uint32_t id, const std::function<void(JQFileDialog&)>& drive) {
        std::vector<std::pair<std::string, QAction*>> actions;
        for (QMenu* menu : frame->menusOf(frame->shownMenu()))
            listActions(*menu, menu->title().toStdString(), actions);
        QAction* action = nullptr;
        for (const auto& [path, a] : actions)
            if (CMDIFrameWnd::commandOf(*a) == id) action = a;
        if (!action) return false;
        frame->updateAction(*action);
        if (!action->isEnabled()) return false;
        bool ran = false;
        JQFileDialog::setDriver([&](JQFileDialog& d) {
            ran = true;
            drive(d);
            answerer.start();
        });
        action->trigger();
        pumpUntil([this] { return !anyDocumentBusy(); }, 20000);
        answerer.stop();
        JQFileDialog::setDriver(nullptr);
        return ran;
    }
    // Esc and then Return at each target, the dialog made ready by `prepare`; `done` tells
    // whether the file of a Return was saved or opened.
    void pressEverywhere(uint32_t id, const std::vector<FileDialogKeyTarget>& targets,
                         const std::function<void(JQFileDialog&, size_t)>& prepare,
                         const std::function<bool(size_t)>& done) {
        for (size_t i = 0; i < targets.size(); ++i) {
            const FileDialogKeyTarget& t = targets[i];
            FileDialogKeyPress pressed;
            auto pressAt = [&](int key) {
                return runDriven(id, [&](JQFileDialog& d) {
                    prepare(d, i);
                    JQFileDialog::settle();
                    pressed = pressFileDialogKey(d, t, key);
                });
            };
            const Observation before = observe();
            ASSERT_TRUE(pressAt(Qt::Key_Escape)) << t.what;
            EXPECT_TRUE(pressed.reached) << t.what << " never held the focus";
            EXPECT_TRUE(pressed.closedOnKey) << "Esc at " << t.what << " left the dialog open";
            EXPECT_EQ(difference(before, observe()), "") << "Esc at " << t.what;
            restoreFixture();
            ASSERT_TRUE(pressAt(Qt::Key_Return)) << t.what;
            if (t.button) {
                EXPECT_TRUE(pressed.buttonPressed && !pressed.closedOnKey)
                    << "Return at " << t.what << " did not press it";
            } else {
                EXPECT_TRUE(pressed.closedOnKey && pressed.okPressed && done(i))
                    << "Return at " << t.what << " did not press OK";
            }
            restoreFixture();
        }
    }
};

TEST_F(CommandWalkFileDialogKeys, EscCancelsAndReturnPressesOkAtEveryOptionControl) {
    ASSERT_TRUE(startWith(makeDocument(
        {"RGB 8-bit PNG", "rgb8.png", {"logo:", "-resize", "80x60", "-type", "TrueColor"}})));
    restoreFixture();
    const std::filesystem::path saved = files() / "saved", opened = files() / "opened";
    std::filesystem::create_directories(saved);
    std::filesystem::create_directories(opened);

    // 名前を付けて保存 of every type the list offers (all files aside, which saves nothing).
    std::vector<FileDialogKeyTarget> targets;
    ASSERT_TRUE(runDriven(kSaveAsCommand, [&](JQFileDialog& d) {
        const auto* types = qobject_cast<QComboBox*>(d.panelControl(-1, IDC_FILE_TYPE));
        for (int type = 0; types && type + 1 < types->count(); ++type) {
            d.chooseType(type);
            JQFileDialog::settle();
            for (FileDialogKeyTarget& t : fileDialogKeyTargets(d, type, false))
                targets.push_back(std::move(t));
        }
        d.clickCancel();
    }));
    EXPECT_GT(targets.size(), size_t(20));
    auto savedName = [](size_t i) { return "keys" + std::to_string(i); };
    pressEverywhere(
        kSaveAsCommand, targets,
        [&](JQFileDialog& d, size_t i) {
            d.chooseFolder(saved.string());
            d.chooseType(targets[i].type);
            JQFileDialog::settle();
            d.typeName(savedName(i));
        },
        [&](size_t i) {
            for (const auto& entry : std::filesystem::directory_iterator(saved))
                if (entry.path().stem() == savedName(i)) return true;
            return false;
        });

    // 開く on a file of each format with options of its own, and on one with the generic ones.
    const std::vector<std::string> names = {"k.jpg", "k.psd", "k.pcd", "k.png"};
    for (const std::string& name : names)
        ASSERT_TRUE(runTool(QStringLiteral("convert"),
                            {QStringLiteral("logo:"), QStringLiteral("-resize"),
                             name == "k.pcd" ? QStringLiteral("768x512!") : QStringLiteral("64x48"),
                             QString::fromStdString((opened / name).string())}))
            << name;
    targets.clear();
    std::vector<std::string> fileOf;
    ASSERT_TRUE(runDriven(kCmdAppFileOpen, [&](JQFileDialog& d) {
        d.chooseFolder(opened.string());
        for (const std::string& name : names) {
            d.selectName(name);
            JQFileDialog::settle();
            for (FileDialogKeyTarget& t : fileDialogKeyTargets(d, d.currentType(), false)) {
                targets.push_back(std::move(t));
                fileOf.push_back(name);
            }
        }
        d.clickCancel();
    }));
    EXPECT_GT(targets.size(), names.size());
    pressEverywhere(
        kCmdAppFileOpen, targets,
        [&](JQFileDialog& d, size_t i) {
            d.chooseFolder(opened.string());
            d.selectName(fileOf[i]);
        },
        [&](size_t i) {
            for (const auto& doc : app->docTemplate()->documents())
                if (doc->GetPathName() == (opened / fileOf[i]).string()) return true;
            return false;
        });
}

// One suite per document kind, so that ctest runs them side by side.
#define COMMAND_WALK(Suite, ...)                     \
    class Suite : public CommandWalk {};             \
    TEST_F(Suite, EveryEnabledActionDoesSomething) { \
        walk(DocumentKind{__VA_ARGS__});             \
    }

// Pictures with edges and flat areas (ImageMagick's logo, scaled down), so that every filter
// has something to change.
COMMAND_WALK(CommandWalkRgb8Png, "RGB 8-bit PNG", "rgb8.png",
             {"logo:", "-resize", "80x60", "-type", "TrueColor"})
COMMAND_WALK(CommandWalkRgb16Png, "RGB 16-bit PNG", "rgb16.png",
             {"logo:", "-resize", "80x60", "-depth", "16", "-type", "TrueColor"})
COMMAND_WALK(CommandWalkGreyPng, "grey PNG", "grey.png",
             {"logo:", "-resize", "80x60", "-type", "Grayscale"})
COMMAND_WALK(CommandWalkIndexedGif, "indexed GIF", "indexed.gif",
             {"logo:", "-resize", "80x60", "-colors", "16"})
COMMAND_WALK(CommandWalkCmykTiff, "CMYK TIFF", "cmyk.tif",
             {"logo:", "-resize", "80x60", "-colorspace", "CMYK"})
COMMAND_WALK(CommandWalkLayeredZjx, "layered ZJX", "layered.zjx", {})
COMMAND_WALK(CommandWalkLayeredPsd, "layered PSD", "layered.psd",
             {"(", "logo:", "-resize", "80x60", ")", "(", "logo:", "-resize", "80x60", ")", "(",
              "-size", "40x30", "xc:green", ")"})

// The controls of the command panel's boxes and of the books, on one kind of document.
class CommandWalkPanelControls : public CommandWalk {};
TEST_F(CommandWalkPanelControls, EveryEnabledControlDoesSomething) {
    walkPanelControls(DocumentKind{
        "RGB 8-bit PNG", "rgb8.png", {"logo:", "-resize", "80x60", "-type", "TrueColor"}});
}
