#pragma once
// The application object: the document templates, the main window, the recent-file list, idle
// processing after each burst of events, an application-wide event filter and the root of command
// routing. One exists at a time (AfxGetApp).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QStringList>

#include "platform/docview/cmd_target.h"

class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CMDIFrameWnd;
class QEvent;
class QObject;

// Commands of the recent-file items (four entries).
inline constexpr uint32_t kRecentFileFirst = 57616;
inline constexpr uint32_t kRecentFileLast = 57619;
inline constexpr int32_t kRecentFileCount = 4;
// Framework commands the shell command sends: a new document, printing without a dialog.
inline constexpr uint32_t kCmdShellFileNew = 57600;
inline constexpr uint32_t kCmdShellPrintDirect = 57608;

class CWinApp : public CCmdTarget {
  public:
    CWinApp();
    ~CWinApp() override;

    CMDIFrameWnd* m_pMainWnd = nullptr;

    virtual bool InitInstance() { return true; }
    virtual int ExitInstance();
    // Idle work after a burst of events: called with 0, 1, 2, ... once per turn of the event loop
    // while it answers true. The base updates the command states at 0 and answers false after.
    virtual bool OnIdle(long count);
    // Sees every event of the application first; true swallows it.
    virtual bool PreTranslateMessage(QObject* receiver, QEvent* event);
    // InitInstance, then the event loop while the main window lives, then ExitInstance.
    int Run();
    // Runs OnIdle from 0 until it answers false (what the loop does between events).
    void runIdleNow();
    // The event the loop posts to itself to turn once more for idle work: it is no new work.
    static bool isIdleWake(const QEvent& event);

    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& templates() const { return templates_; }
    // Opens the path in the first template (an open path activates its document).
    virtual CDocument* OpenDocumentFile(const char* path);
    bool SaveAllModified();
    void CloseAllDocuments(bool endSession);

    // Recent files, newest first, kept in the user settings ("Recent File List", File1..File4).
    void LoadStdProfileSettings();
    void AddToRecentFileList(const std::string& path);
    void removeRecentFile(size_t index);
    const std::vector<std::string>& recentFiles() const { return recentFiles_; }

    // Flags start with '-' (a leading '/' is an absolute path); the rest are parameters.
    void ParseCommandLine(CCommandLineInfo& info, const QStringList& arguments);
    // Carries out the parsed shell command; false ends start-up. A print opens the file, sends
    // the print-direct command to the main window with m_pCmdInfo set, and always ends start-up.
    bool ProcessShellCommand(CCommandLineInfo& info);
    // The command line whose print runs now (the view takes its printer from it); null otherwise.
    CCommandLineInfo* m_pCmdInfo = nullptr;

  protected:
    // What Run answers when InitInstance ends start-up: 1, or 0 after a completed command-line
    // print, for which ending start-up is the plan.
    int m_nStartEndedCode = 1;

  private:
    class EventHook;
    void saveRecentFiles() const;
    void wakeIdle();

    std::vector<std::unique_ptr<CDocTemplate>> templates_;
    std::vector<std::string> recentFiles_;
    std::unique_ptr<EventHook> hook_;
    long idleCount_ = 0;
    bool idleDone_ = false;
};

CWinApp* AfxGetApp();
