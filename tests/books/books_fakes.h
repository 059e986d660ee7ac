/*
 * Gives the book tests records, a document, a view and a shell that write down what reaches them,
 * so that a test can compare the log with the calls it expects. LoggedRecord writes into a vector
 * the test owns, while the fakes keep public members that the test sets as answers or reads as
 * results. FakeDoc and FakeView are linked by plain pointers that own nothing. FakeShell installs
 * itself as the book shell when built, so it must exist before the tested code asks for one, and
 * RingSettings has to outlive the rings that rely on its limit.
 */
#pragma once
// Test doubles for the books: records that log what was done to them, and a document state, view
// and shell that remember what they were asked.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "books/shell/book_clock.h"
#include "books/shell/book_shell.h"
#include "books/shell/doc_image_state.h"
#include "books/undo/undo_ring.h"
#include "engine/tree/root/fbitmap_root.h"

namespace books_test {

// A record of a fixed size that logs "u<id>"/"r<id>" and its deletion "d<id>".
class LoggedRecord : public UZudUndoBase {
  public:
    LoggedRecord(int id, int64_t bytes, std::vector<std::string>* log) : id_(id), log_(log) {
        setSize(bytes);
    }
    // Whoever owns the record, a ring or a group, triggers this, so the vector behind log_ must
    // outlive that owner. A null log makes the record silent.
    ~LoggedRecord() override {
        if (log_) log_->push_back("d" + std::to_string(id_));
    }
    void undo() override {
        // The throw comes before the logging, so a failed undo leaves no entry. A test may flip
        // the flag while a ring already owns the record.
        if (throws) throw std::runtime_error("record failed");
        if (log_) log_->push_back("u" + std::to_string(id_));
    }
    void redo() override {
        if (throws) throw std::runtime_error("record failed");
        if (log_) log_->push_back("r" + std::to_string(id_));
    }
    bool throws = false;

  private:
    int id_;
    std::vector<std::string>* log_;
};

inline std::unique_ptr<LoggedRecord> logged(int id, int64_t bytes,
                                            std::vector<std::string>* log = nullptr) {
    return std::make_unique<LoggedRecord>(id, bytes, log);
}

// Sets the undo limit and the clock for one test and restores them after.
class RingSettings {
  public:
    explicit RingSettings(int64_t limit) : saved_(undoLimit()) { setUndoLimit(limit); }
    ~RingSettings() {
        setUndoLimit(saved_);
        // The earlier clock is not saved. An empty function replaces the test's clock, which may
        // hold references to locals of the test.
        books::setClock({});
    }
    RingSettings(const RingSettings&) = delete;
    RingSettings& operator=(const RingSettings&) = delete;

  private:
    int64_t saved_;
};

class FakeView : public BookView {
  public:
    DocImageState* doc = nullptr;
    const JQ::FBitmap* tree = nullptr;
    int32_t multiplier = 1;
    int32_t divisor = 1;
    bool parentFrame = true;
    std::vector<std::string> calls;
    std::vector<int32_t> redrawn;  // left, top, right, bottom, budget
    std::unique_ptr<JQ::FBitmap> dropped;

    DocImageState* documentState() override { return doc; }
    const JQ::FBitmap* shownTree() const override { return tree; }
    void redrawFromCache(int32_t l, int32_t t, int32_t r, int32_t b, int32_t budget) override {
        redrawn = {l, t, r, b, budget};
    }
    void zoomStep(bool in, float, float) override { calls.push_back(in ? "in" : "out"); }
    void zoomToRect(float, float, float, float) override { calls.push_back("rect"); }
    int32_t zoomMultiplier() const override { return multiplier; }
    int32_t zoomDivisor() const override { return divisor; }
    // Takes ownership and keeps the bitmap alive, so the test can still read it through its own
    // raw pointer.
    void dropFloat(std::unique_ptr<JQ::FBitmap> bitmap) override { dropped = std::move(bitmap); }
    bool hasParentFrame() const override { return parentFrame; }
};

class FakeDoc : public DocImageState {
  public:
    FakeView* firstView = nullptr;
    bool document = true;
    int modified = 0;
    int activated = 0;

    bool hasDocument() const override { return document; }
    void setModifiedFlag() override { ++modified; }
    BookView* view() override { return firstView; }
    void activate() override { ++activated; }
};

class FakeShell : public BookShell {
  public:
    FakeShell() { setBookShell(this); }
    // Clears the shell instead of putting an earlier one back, so two of these must not overlap:
    // the end of either would leave the other unregistered.
    ~FakeShell() override { setBookShell(nullptr); }
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    std::string cursors;  // 'W' wait, 'A' arrow
    int idleStops = 0;
    int32_t width = 1024;
    BookView* active = nullptr;
    BookWindowAt under;
    int mdiActivations = 0;
    std::unique_ptr<JQ::FBitmapRoot> pending;
    int32_t pendingResolution = 0;
    std::vector<uint32_t> posted;

    void showWaitCursor(bool wait) override { cursors += wait ? 'W' : 'A'; }
    void stopIdleTimers() override { ++idleStops; }
    int32_t screenWidth() const override { return width; }
    BookView* activeView() override { return active; }
    BookWindowAt windowAt(BookPoint) override { return under; }
    bool hasMdiClient() const override { return true; }
    void postMdiActivate(BookView&) override { ++mdiActivations; }
    void setPendingDocument(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t dpi) override {
        pending = std::move(tree);
        pendingResolution = dpi;
    }
    void postToActiveView(uint32_t message) override { posted.push_back(message); }
};

}  // namespace books_test
