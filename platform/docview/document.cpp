/*
 * Holds a document's state and drives its saving and closing. The close command first ends running
 * work, then asks about unsaved changes, and only then takes down the frames and hands the
 * document to its template for deletion. Saving goes through OnSaveDocument, with a path from the
 * save-as prompt when the document has none. Both prompts are shared by all documents, while path,
 * title, flag and view list belong to each one.
 */
#include "platform/docview/document.h"

#include <algorithm>
#include <filesystem>

#include "platform/docview/doc_template.h"
#include "platform/docview/view.h"
#include "platform/docview/win_app.h"

namespace {

CDocument::SavePrompt& documentSavePrompt() {
    static CDocument::SavePrompt prompt;
    return prompt;
}

CDocument::SaveAsPrompt& documentSaveAsPrompt() {
    static CDocument::SaveAsPrompt prompt;
    return prompt;
}

}  // namespace

CDocument::CDocument() {
    onCommand(kFileCloseCommand, [this](uint32_t) {
        if (readyToClose()) OnCloseDocument();
    });
    onCommand(kFileSaveCommand, [this](uint32_t) { DoFileSave(); });
    onCommand(kFileSaveAsCommand, [this](uint32_t) { DoSaveAs(); });
}

CDocument::~CDocument() {
    // Views that outlive their document (its template went first) must not reach back.
    for (CView* view : views_) view->document_ = nullptr;
}

void CDocument::setSavePrompt(SavePrompt prompt) {
    documentSavePrompt() = std::move(prompt);
}
void CDocument::setSaveAsPrompt(SaveAsPrompt prompt) {
    documentSaveAsPrompt() = std::move(prompt);
}
bool CDocument::savePromptInstalled() {
    return static_cast<bool>(documentSavePrompt());
}
bool CDocument::saveAsPromptInstalled() {
    return static_cast<bool>(documentSaveAsPrompt());
}

std::string CDocument::askSavePath(CDocument& document) {
    const SaveAsPrompt& prompt = documentSaveAsPrompt();
    return prompt ? prompt(document) : std::string();
}

void CDocument::SetPathName(const std::string& path, bool addToRecent) {
    pathName_ = path;
    SetTitle(std::filesystem::path(path).filename().string());
    if (addToRecent && !path.empty())
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path);
    OnPathNameChanged();
}

// A title "Note1 50%" gives "Note1"; without a blank, find returns npos and substr keeps the whole
// title.
std::string CDocument::baseName() const {
    if (!pathName_.empty()) return std::filesystem::path(pathName_).filename().string();
    return title_.substr(0, title_.find(' '));
}

void CDocument::SetTitle(const std::string& title) {
    title_ = title;
    for (CView* view : views_) view->documentTitleChanged();
}

void CDocument::AddView(CView* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

// Taking out the last view can delete this document through OnCloseDocument, so a caller must not
// touch it afterwards.
void CDocument::RemoveView(CView* view) {
    std::erase(views_, view);
    if (views_.empty() && !closing_) OnCloseDocument();
}

void CDocument::DetachView(CView* view) {
    std::erase(views_, view);
}

// A null sender updates every view. The loop runs over the live list, so OnUpdate must not add or
// remove views.
void CDocument::UpdateAllViews(CView* sender, intptr_t hint) {
    for (CView* view : views_)
        if (view != sender) view->OnUpdate(sender, hint);
}

// The title stays as it is, because the template has already set the untitled name before this
// call.
bool CDocument::OnNewDocument() {
    pathName_.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string&) {
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::string&) {
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument() {
    if (closing_) return;
    // Set before the frames go, so that RemoveView on the last view does not start a second close.
    closing_ = true;
    // Each frame deletes its view, which leaves the list.
    const std::vector<CView*> views = views_;
    for (CView* view : views) view->destroyFrame();
    views_.clear();
    if (template_) template_->RemoveDocument(this);  // deletes this document
}

// A save that fails or gets no path counts as a refusal: answering save on an untitled document
// and then giving an empty path returns false, and the document stays open.
bool CDocument::SaveModified() {
    if (!IsModified()) return true;
    const SavePrompt& prompt = documentSavePrompt();
    const SavePromptAnswer answer = prompt ? prompt(*this) : SavePromptAnswer::discard;
    switch (answer) {
        case SavePromptAnswer::save:
            return DoFileSave();
        case SavePromptAnswer::discard:
            return true;
        case SavePromptAnswer::cancel:
            return false;
    }
    return false;
}

// The work ends before IsModified is read, so the question covers the changes it left.
bool CDocument::readyToClose() {
    if (!endBusyWork()) {
        tellBusy();
        return false;
    }
    return SaveModified();
}

bool CDocument::DoFileSave() {
    if (pathName_.empty()) return DoSaveAs();
    if (!OnSaveDocument(pathName_)) return false;
    SetModifiedFlag(false);
    return true;
}

bool CDocument::DoSaveAs() {
    const std::string path = askSavePath(*this);
    if (path.empty() || !OnSaveDocument(path)) return false;
    // The path changes only after the write succeeded; a failed save keeps the old path and title.
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}
