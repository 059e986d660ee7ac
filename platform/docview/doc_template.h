#pragma once
// A document template: makes documents of one kind with their child frames and views, owns the
// open documents of that kind and carries the kind's strings and menu resource id.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/docview/cmd_target.h"

class CDocument;
class CMDIChildWnd;
class CMDIFrameWnd;
class CView;

class CDocTemplate : public CCmdTarget {
  public:
    struct Factories {
        std::function<std::unique_ptr<CDocument>()> document;
        std::function<CMDIChildWnd*()> frame;  // the frame is owned by its window parent
        std::function<CView*()> view;          // the view is owned by its frame
    };
    // The fields of the template's string, separated by '\n'.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CDocTemplate(uint32_t resourceId, std::string strings, Factories factories);
    ~CDocTemplate() override;

    uint32_t resourceId() const { return resourceId_; }
    // False (and an empty text) for a missing field.
    bool GetDocString(std::string& text, DocStringIndex index) const;

    // The open documents in the order they were opened.
    const std::vector<std::unique_ptr<CDocument>>& documents() const { return documents_; }
    // The open document of the path (compared after making both absolute and canonical), or null.
    CDocument* findDocument(const std::string& path) const;
    void AddDocument(std::unique_ptr<CDocument> document);
    // Takes the document out of the list and deletes it.
    void RemoveDocument(CDocument* document);

    // Opens the path (null or empty: a new untitled document) in a new document with a frame and
    // view. A path already open activates that document's first view instead. Null on failure,
    // with nothing left behind.
    virtual CDocument* OpenDocumentFile(const char* path, bool makeVisible = true);
    // Reads the path into a new document with its own frame and view even when a document of
    // that path is open, so work in the open one is neither taken over nor touched. Null on
    // failure, with nothing left behind.
    CDocument* OpenDocumentFileAnew(const char* path, bool makeVisible = true);
    // Asks every document whether it may close (its work ended, its changes saved or given up);
    // false as soon as one refuses.
    bool SaveAllModified();
    void CloseAllDocuments(bool endSession);

    // A frame with its view for the document (null on failure); the frame is shown by
    // InitialUpdateFrame.
    CMDIChildWnd* CreateNewFrame(CDocument& document);
    void InitialUpdateFrame(CMDIChildWnd& frame, CDocument& document, bool makeVisible = true);
    // The untitled name: the document name and a running number from 1.
    virtual void SetDefaultTitle(CDocument& document);

  private:
    uint32_t resourceId_;
    std::string strings_;
    Factories factories_;
    std::vector<std::unique_ptr<CDocument>> documents_;
    int32_t untitledCount_ = 0;
};

// Many documents at once, each in its own MDI child frames.
class CMultiDocTemplate : public CDocTemplate {
  public:
    using CDocTemplate::CDocTemplate;
};
