#pragma once
// The document a recorder's playback works on: the one in front when the playback started, or
// the one a step of the playback opened (開く, 新規作成, a paste into a new document). Before
// each step its window comes to the front, so the step and every command of the windows it runs
// act on it, whatever the user brought forward meanwhile. Once it has closed, a step that acts on
// a document stops the playback instead of playing on another window.

#include <cstdint>
#include <vector>

#include <QPointer>

#include "recorder/macro_book_list.h"

class CDocument;
class CView;
class CZudDoc;

class RecorderPlayDocument {
  public:
    // Takes the document in front. A batch makes one for each of its files before it plays
    // (batch: a recorded 閉じる of the document ends the file's work, and the batch closes it
    // after its save); a playback started otherwise makes its own.
    explicit RecorderPlayDocument(bool batch = false);
    ~RecorderPlayDocument();
    RecorderPlayDocument(const RecorderPlayDocument&) = delete;
    RecorderPlayDocument& operator=(const RecorderPlayDocument&) = delete;

    // The playback going on; null when none.
    static RecorderPlayDocument* current();

    // The document; null once it has closed, or when the playback started without one.
    CZudDoc* document();
    // Before a step: its document forward and held, or the playback's end.
    MacroStepStart startStep(int32_t code);
    // A recorded 閉じる of the batch's document: taken (the rest of the recorder is not played);
    // false for a playback outside a batch or another document.
    bool takeClose(CZudDoc& doc);
    bool closeTaken() const { return closeTaken_; }

  private:
    // A document the last step opened and brought forward becomes the playback's.
    void followOpenedDocument();
    void bringForward();

    RecorderPlayDocument* outer_ = nullptr;
    CDocument* doc_ = nullptr;
    QPointer<CView> view_;
    std::vector<CDocument*> openBefore_;
    bool batch_ = false;
    bool closeTaken_ = false;
};
