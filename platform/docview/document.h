#pragma once
// A document: its path, title, modified flag and views. Needs no window, so documents can be made
// and tested without a display.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/docview/cmd_target.h"

class CDocTemplate;
class CView;

// The framework's file commands a document answers.
inline constexpr uint32_t kFileCloseCommand = 57602, kFileSaveCommand = 57603,
                          kFileSaveAsCommand = 57604;

class CDocument : public CCmdTarget {
  public:
    CDocument();
    ~CDocument() override;

    const std::string& GetPathName() const { return pathName_; }
    // Takes the path and its file name as the title; a named file also goes to the front of the
    // program's recent files, as a file the user opened or saved does.
    void SetPathName(const std::string& path, bool addToRecent = true);
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title);
    // The name the document goes by: its file's name, else its title up to the first blank (the
    // views add their readouts to the title after a blank); empty when neither gives one.
    std::string baseName() const;
    // A document that knows its changes better than a flag answers from them.
    virtual bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    CDocTemplate* GetDocTemplate() const { return template_; }

    // Views in the order they were added.
    const std::vector<CView*>& views() const { return views_; }
    void AddView(CView* view);
    // Removing the last view closes the document (unless it is already closing).
    void RemoveView(CView* view);
    // Drops the view from the list without closing the document.
    void DetachView(CView* view);
    void UpdateAllViews(CView* sender, intptr_t hint = 0);

    // After SetPathName gave the document its new path and plain file-name title.
    virtual void OnPathNameChanged() {}
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    // Closes every frame of the document's views, then the document itself (which is deleted
    // when its template owns it).
    virtual void OnCloseDocument();
    // Whether the document may close: asks the user about unsaved changes (through the installed
    // prompt) and saves when asked to; false cancels.
    virtual bool SaveModified();
    // Whether a command still works on the document beyond the event that started it (a worker
    // writes its picture, a print reads it): it must not close or change meanwhile.
    virtual bool isBusy() const { return false; }
    // Ends the work on the document that can end now (a cancellable run is cancelled and waited
    // for without running the event loop); answers whether the document is free.
    virtual bool endBusyWork() { return !isBusy(); }
    // Whether the document's commands wait for a run on a worker that writes it: its windows route
    // it none meanwhile but the close, which ends the run first.
    virtual bool commandsWait() const { return false; }
    // Tells the user that the document cannot close while a command still works on it.
    virtual void tellBusy() {}
    // Whether the document may close now: the work on it ended (else the user is told why and it
    // stays), then the question about unsaved changes.
    bool readyToClose();
    // Saves under the current path (or asks through the save-as hook when there is none).
    virtual bool DoFileSave();
    // Saves under a path the save-as hook asks for (false when none is given).
    bool DoSaveAs();

    // The answers of the save prompt.
    enum class SavePromptAnswer { save, discard, cancel };
    using SavePrompt = std::function<SavePromptAnswer(CDocument&)>;
    // Installs the prompt that SaveModified uses (null: changes are discarded without asking).
    static void setSavePrompt(SavePrompt prompt);
    static bool savePromptInstalled();
    // Installs what asks for a path when a document without one is saved (null: save fails).
    using SaveAsPrompt = std::function<std::string(CDocument&)>;
    static void setSaveAsPrompt(SaveAsPrompt prompt);
    static bool saveAsPromptInstalled();
    // Asks the installed save-as prompt for a path for the document (empty: none given).
    static std::string askSavePath(CDocument& document);

    bool isClosing() const { return closing_; }

  private:
    friend class CDocTemplate;
    std::string pathName_;
    std::string title_;
    bool modified_ = false;
    bool closing_ = false;
    CDocTemplate* template_ = nullptr;
    std::vector<CView*> views_;
};
