#pragma once
// The windows side the books reach (BookShell), served by the main frame.

#include <functional>

#include "books/shell/book_shell.h"

class CZudMainFrame;

class FrameBookShell : public BookShell {
  public:
    explicit FrameBookShell(CZudMainFrame& frame) : frame_(frame) {}
    ~FrameBookShell() override;

    void showWaitCursor(bool wait) override;
    void repaintStatusBar() override;
    void showProgress(int32_t total, int32_t done) override;
    void stopIdleTimers() override;
    void releaseMouse() override;
    int32_t screenWidth() const override;
    BookView* activeView() override;
    BookWindowAt windowAt(BookPoint screen) override;
    bool hasMdiClient() const override { return true; }
    void postMdiActivate(BookView& view) override;
    void postToActiveView(uint32_t message) override;
    void setPendingDocument(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t resolution) override;
    // The path code's text request: the path-text dialog on the list of text attributes.
    bool editTextAttributes(void* record) override;
    void refreshLayerBook() override;
    // Undo and redo of a display mask keep the channel book's rows in step with the layer.
    void dropMaskThumbnail(JQ::FBitmap& layer) override;
    void refreshChannelRows(JQ::FBitmap& layer) override;
    // The path records' take-out and put-back, run on the path book's page.
    JQ::FStroke::Basis* takePath(int32_t index) override;
    void insertPath(int32_t index, JQ::FStroke::Basis* path) override;

    // The path book's page serves these while it lives (unset: nothing is taken, and a path put
    // back with nowhere to go is deleted).
    struct PathBook {
        std::function<JQ::FStroke::Basis*(int32_t)> take;
        std::function<void(int32_t, JQ::FStroke::Basis*)> insert;
    };
    static PathBook& pathBook();

    // The channel book's page serves these while it lives (unset: no rows to keep in step).
    struct ChannelBook {
        std::function<void(JQ::FBitmap&)> maskLeaving;  // before the layer's mask goes
        std::function<void(JQ::FBitmap&)> maskBack;     // after it came back
    };
    static ChannelBook& channelBook();

  private:
    CZudMainFrame& frame_;
    int waitCursors_ = 0;
};
