/*
 * Owns a set of open documents and a newline-separated string list that supplies their names.
 * AddDocument takes ownership and points the document's template_ here; RemoveDocument and the
 * destructor clear that pointer again. Saving and closing visit the documents in the order they
 * were added.
 */
#include "platform/docview/doc_template.h"

#include <algorithm>
#include <filesystem>

#include "platform/docview/document.h"

namespace {

std::string docTemplateCanonical(const std::string& path) {
    std::error_code error;
    // Resolves links and also accepts a path whose last parts do not exist. If that fails, the
    // path is made absolute and its dots are removed by text alone.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (error) canonical = std::filesystem::absolute(path, error).lexically_normal();
    return canonical.string();
}

}  // namespace

CDocTemplate::CDocTemplate(uint32_t resourceId, std::string strings, Factories factories)
    : resourceId_(resourceId), strings_(std::move(strings)), factories_(std::move(factories)) {}

CDocTemplate::~CDocTemplate() {
    // Documents closing late must not reach back into a template that is going.
    for (auto& document : documents_) document->template_ = nullptr;
}

bool CDocTemplate::GetDocString(std::string& text, DocStringIndex index) const {
    text.clear();
    size_t start = 0;
    // Skips one line break per field: in "A\nB\nC" index 1 gives "B" and index 3 fails. An empty
    // field also returns false, so callers can fall back to a default.
    for (int field = 0; field < index; ++field) {
        const size_t next = strings_.find('\n', start);
        if (next == std::string::npos) return false;
        start = next + 1;
    }
    const size_t end = strings_.find('\n', start);
    text = strings_.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !text.empty();
}

CDocument* CDocTemplate::findDocument(const std::string& path) const {
    if (path.empty()) return nullptr;
    const std::string wanted = docTemplateCanonical(path);
    for (const auto& document : documents_)
        if (!document->GetPathName().empty() &&
            docTemplateCanonical(document->GetPathName()) == wanted)
            return document.get();
    return nullptr;
}

void CDocTemplate::AddDocument(std::unique_ptr<CDocument> document) {
    document->template_ = this;
    documents_.push_back(std::move(document));
}

void CDocTemplate::RemoveDocument(CDocument* document) {
    auto found = std::find_if(documents_.begin(), documents_.end(),
                              [document](const auto& held) { return held.get() == document; });
    if (found == documents_.end()) return;
    // Holds the document until the function ends, so it is destroyed after it has left the list
    // and lost its template pointer. The caller's pointer is invalid from then on.
    std::unique_ptr<CDocument> gone = std::move(*found);
    documents_.erase(found);
    gone->template_ = nullptr;
}

bool CDocTemplate::SaveAllModified() {
    std::vector<CDocument*> open;
    for (const auto& document : documents_) open.push_back(document.get());
    // The first refusal ends the round, and the documents after it are not asked.
    for (CDocument* document : open)
        if (!document->readyToClose()) return false;
    return true;
}

void CDocTemplate::CloseAllDocuments(bool) {
    // A close that reaches RemoveDocument changes documents_, so the loop runs over a copy of the
    // pointers.
    std::vector<CDocument*> open;
    for (const auto& document : documents_) open.push_back(document.get());
    for (CDocument* document : open) document->OnCloseDocument();
}

void CDocTemplate::SetDefaultTitle(CDocument& document) {
    std::string name;
    if (!GetDocString(name, docName)) name = "Untitled";
    // The number rises with each call and is not given back when a document closes: with the count
    // at 2, "Image" becomes "Image3".
    document.SetTitle(name + std::to_string(++untitledCount_));
}
