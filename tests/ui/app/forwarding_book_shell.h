/*
 * Constructing an object puts it in the place of the shell that bookShell() returns, and
 * destroying it puts that shell back. In between, each call passes through one forwarding method,
 * so a derived class that overrides one should call the base version to keep the program's
 * behaviour.
 */
#pragma once
// The program's own book shell with a test's notes on top: installed for the object's life, it
// hands every call to the shell the program had installed; a test overrides what it watches.

#include <cstdint>
#include <memory>

#include "books/shell/book_shell.h"

namespace appuitest {

class ForwardingBookShell : public BookShell {
  public:
    // inner_ is bound before the body installs this object; the other way round it would refer to
    // itself and every forwarded call would recurse without end.
    ForwardingBookShell() : inner_(bookShell()) { setBookShell(this); }
    // Nested shells must be destroyed in reverse order, or this would reinstall one that is
    // already gone.
    ~ForwardingBookShell() override { setBookShell(&inner_); }
    // A copy's destructor would also reset the installed shell.
    ForwardingBookShell(const ForwardingBookShell&) = delete;
    ForwardingBookShell& operator=(const ForwardingBookShell&) = delete;

    void showProgress(int32_t total, int32_t done) override { inner_.showProgress(total, done); }
    void showWaitCursor(bool wait) override { inner_.showWaitCursor(wait); }
    void repaintStatusBar() override { inner_.repaintStatusBar(); }
    void stopIdleTimers() override { inner_.stopIdleTimers(); }
    void releaseMouse() override { inner_.releaseMouse(); }
    int32_t screenWidth() const override { return inner_.screenWidth(); }
    BookView* activeView() override { return inner_.activeView(); }
    BookWindowAt windowAt(BookPoint screen) override { return inner_.windowAt(screen); }
    bool hasMdiClient() const override { return inner_.hasMdiClient(); }
    void postMdiActivate(BookView& view) override { inner_.postMdiActivate(view); }
    // The tree is moved on, so an override must look at it before forwarding.
    void setPendingDocument(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t resolution) override {
        inner_.setPendingDocument(std::move(tree), resolution);
    }
    void postToActiveView(uint32_t message) override { inner_.postToActiveView(message); }
    bool editTextAttributes(void* record) override { return inner_.editTextAttributes(record); }
    void dropMaskThumbnail(JQ::FBitmap& layer) override { inner_.dropMaskThumbnail(layer); }
    void refreshChannelRows(JQ::FBitmap& layer) override { inner_.refreshChannelRows(layer); }
    void refreshLayerBook() override { inner_.refreshLayerBook(); }
    JQ::FStroke::Basis* takePath(int32_t index) override { return inner_.takePath(index); }
    void insertPath(int32_t index, JQ::FStroke::Basis* path) override {
        inner_.insertPath(index, path);
    }

  private:
    BookShell& inner_;
};

}  // namespace appuitest
