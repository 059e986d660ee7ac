/*
 * Drives a document application: start-up, the Qt event loop, idle work, recent files and
 * shutdown. An event filter on the Qt application restarts the idle count when input or a custom
 * event arrives; when the dispatcher is about to block, OnIdle runs with the next count until it
 * answers false. Opened paths go to the front of the recent list, and adding or removing an entry
 * writes the list to the settings at once. The Qt application object must exist before this one is
 * constructed, since the filter and the idle driver depend on it.
 */
#include "platform/docview/win_app.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSettings>

#include "platform/docview/command_line_info.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"

namespace {

CWinApp* winAppCurrent = nullptr;

// The framework's exit command: closing the main window ends the loop.
constexpr uint32_t kAppExitCommand = 57665;

// The event that makes the loop turn once more for idle work.
const QEvent::Type winAppIdleWake = static_cast<QEvent::Type>(QEvent::registerEventType());

// Events that start a new burst of work: after them idle processing counts from 0 again.
bool winAppStartsBurst(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::Drop:
        case QEvent::Close:
        case QEvent::Show:
        case QEvent::WindowActivate:
            return true;
        default:
            // Custom events count as work too, for example a MessageEvent for WM_USER + 1, which
            // has type QEvent::User + 1. The wake event lies in the same range and must be left
            // out: it would set the count back to 0 at each turn, and an OnIdle that answers true
            // at 0 would never get past it.
            return type >= QEvent::User && type != winAppIdleWake && type <= QEvent::MaxUser;
    }
}

}  // namespace

// The application's event filter and the idle driver.
class CWinApp::EventHook : public QObject {
  public:
    explicit EventHook(CWinApp& app) : app_(app) {}
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // The idle state is reset before PreTranslateMessage is asked, so an event it swallows
        // still leads to a new idle round.
        if (winAppStartsBurst(event->type())) {
            app_.idleCount_ = 0;
            app_.idleDone_ = false;
        }
        return app_.PreTranslateMessage(receiver, event);
    }
    bool event(QEvent* event) override {
        if (event->type() == winAppIdleWake) return true;
        return QObject::event(event);
    }

  private:
    CWinApp& app_;
};

CWinApp::CWinApp() {
    winAppCurrent = this;
    onCommand(kAppExitCommand, [this](uint32_t) {
        if (m_pMainWnd) m_pMainWnd->close();
    });
    onCommandRange(kRecentFileFirst, kRecentFileLast, [this](uint32_t id) {
        const size_t index = id - kRecentFileFirst;
        if (index >= recentFiles_.size()) return;
        // A copy, because opening the file changes recentFiles_ while the path is still in use.
        const std::string path = recentFiles_[index];
        if (!OpenDocumentFile(path.c_str())) removeRecentFile(index);
    });
    onUpdateRange(kRecentFileFirst, kRecentFileLast, [this](CCmdUI& ui) {
        const size_t index = ui.m_nID - kRecentFileFirst;
        // The entry of the document in front would only bring it to the front: greyed.
        const CDocument* active = m_pMainWnd ? m_pMainWnd->GetActiveDocument() : nullptr;
        ui.Enable(index < recentFiles_.size() &&
                  !(active && active->GetPathName() == recentFiles_[index]));
    });
    if (QCoreApplication::instance()) {
        hook_ = std::make_unique<EventHook>(*this);
        QCoreApplication::instance()->installEventFilter(hook_.get());
    }
}

CWinApp::~CWinApp() {
    // Templates go first: their documents may still reach the application while closing.
    templates_.clear();
    // Destroying the hook also takes it off the Qt application's filter list.
    hook_.reset();
    if (winAppCurrent == this) winAppCurrent = nullptr;
}

CWinApp* AfxGetApp() {
    return winAppCurrent;
}

int CWinApp::ExitInstance() {
    return 0;
}

bool CWinApp::OnIdle(long count) {
    if (count == 0 && m_pMainWnd) m_pMainWnd->updateCommandUI();
    return false;
}

bool CWinApp::PreTranslateMessage(QObject*, QEvent*) {
    return false;
}

void CWinApp::runIdleNow() {
    // Leaves idleCount_ and idleDone_ alone, so a round the loop still has pending runs afterwards
    // as well.
    for (long count = 0; OnIdle(count); ++count) {
    }
}

bool CWinApp::isIdleWake(const QEvent& event) {
    return event.type() == winAppIdleWake;
}

void CWinApp::wakeIdle() {
    if (hook_) QCoreApplication::postEvent(hook_.get(), new QEvent(winAppIdleWake));
}

int CWinApp::Run() {
    if (!InitInstance()) {
        // ExitInstance runs on this path too, but its result is dropped: the exit code is
        // m_nStartEndedCode.
        ExitInstance();
        return m_nStartEndedCode;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QMetaObject::Connection idle;
    if (dispatcher && hook_)
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, hook_.get(),
                                [this] {
                                    // One OnIdle call per turn: when it answers true at 0, the
                                    // posted wake event keeps the loop from sleeping and the next
                                    // turn calls it with 1. Once it answers false, nothing more
                                    // runs here until eventFilter clears idleDone_.
                                    if (idleDone_) return;
                                    if (OnIdle(idleCount_++))
                                        wakeIdle();
                                    else
                                        idleDone_ = true;
                                });
    QApplication::exec();
    QObject::disconnect(idle);
    return ExitInstance();
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
    templates_.push_back(std::move(docTemplate));
}

CDocument* CWinApp::OpenDocumentFile(const char* path) {
    if (templates_.empty()) return nullptr;
    CDocument* document = templates_.front()->OpenDocumentFile(path);
    // A null or empty path still goes to the template but is not entered in the recent list.
    if (document && path && *path) AddToRecentFileList(path);
    return document;
}

bool CWinApp::SaveAllModified() {
    // The first template that answers false ends the round; the ones after it are not asked.
    for (auto& docTemplate : templates_)
        if (!docTemplate->SaveAllModified()) return false;
    return true;
}

void CWinApp::CloseAllDocuments(bool endSession) {
    for (auto& docTemplate : templates_) docTemplate->CloseAllDocuments(endSession);
}

namespace {

// The one INI file the preferences are read from too.
QSettings userSettingsFile() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Corvane"),
                     QStringLiteral("Lumicraft"));
}

}  // namespace

void CWinApp::LoadStdProfileSettings() {
    QSettings settings = userSettingsFile();
    recentFiles_.clear();
    for (int32_t i = 1; i <= kRecentFileCount; ++i) {
        const QString path =
            settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        // Gaps close up: with only File1 and File3 stored, they become entries 0 and 1.
        if (!path.isEmpty()) recentFiles_.push_back(path.toStdString());
    }
}

void CWinApp::AddToRecentFileList(const std::string& path) {
    // Erasing first keeps a path from appearing twice: adding c to a, b, c, d gives c, a, b, d,
    // while adding e gives e, a, b, c.
    std::erase(recentFiles_, path);
    recentFiles_.insert(recentFiles_.begin(), path);
    if (recentFiles_.size() > kRecentFileCount) recentFiles_.resize(kRecentFileCount);
    saveRecentFiles();
}

void CWinApp::removeRecentFile(size_t index) {
    if (index >= recentFiles_.size()) return;
    recentFiles_.erase(recentFiles_.begin() + static_cast<ptrdiff_t>(index));
    saveRecentFiles();
}

void CWinApp::saveRecentFiles() const {
    QSettings settings = userSettingsFile();
    settings.beginGroup(QStringLiteral("Recent File List"));
    // An empty key removes the whole group, so a list that shrank from four entries to three
    // leaves no old File4 behind.
    settings.remove(QString());
    for (size_t i = 0; i < recentFiles_.size(); ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1),
                          QString::fromStdString(recentFiles_[i]));
    settings.endGroup();
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            OnCmdMsg(kCmdShellFileNew, nullptr);
            return m_pMainWnd != nullptr;
        case CCommandLineInfo::FileOpen:
            return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
        case CCommandLineInfo::FilePrint:
        case CCommandLineInfo::FilePrintTo:
            // Cleared first, so that the start-up code becomes 0 only if the flag is set during
            // this print.
            info.m_bPrintCompleted = false;
            if (m_pMainWnd && OpenDocumentFile(info.m_strFileName.c_str())) {
                m_pCmdInfo = &info;
                m_pMainWnd->OnCmdMsg(kCmdShellPrintDirect, nullptr);
                m_pCmdInfo = nullptr;
            }
            if (info.m_bPrintCompleted) m_nStartEndedCode = 0;
            return false;
        case CCommandLineInfo::FileDDE:
        case CCommandLineInfo::FileNothing:
            return true;
    }
    return true;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info, const QStringList& arguments) {
    // arguments[0] is the program.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QByteArray argument = arguments[i].toLocal8Bit();
        // A lone '-' stays a parameter; '-p' is passed on as 'p' with flag true.
        const bool flag = argument.startsWith('-') && argument.size() > 1;
        const bool last = i + 1 == arguments.size();
        info.ParseParam(argument.constData() + (flag ? 1 : 0), flag, last);
    }
}
