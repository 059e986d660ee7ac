#pragma once
// The path book's row list: the bound document's paths as 37-pixel rows with a shown flag, a
// 32 x 32 thumbnail and the name, edited in place over the current row. The list never owns a
// path while it is in the document; removePath hands the removed one to the caller.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace JQ::FStroke {
class Basis;
class ViewIcon;
}  // namespace JQ::FStroke
class QLineEdit;
class QScrollBar;
class ZudDocImageState;

class CcBookPathList : public QWidget {
  public:
    static constexpr int kListId = 2844;
    static constexpr int kNameEditId = 1816;

    explicit CcBookPathList(QWidget* parent);
    ~CcBookPathList() override;

    // Binds the document (or none): current and top come from what the document last had.
    void setDocument(ZudDocImageState* document);
    ZudDocImageState* document() const { return document_; }
    int32_t count() const;
    JQ::FStroke::Basis* pathAt(int32_t index) const;
    JQ::FStroke::Basis* currentPath() const { return pathAt(current_); }
    int32_t currentIndex() const { return current_; }
    int32_t topIndex() const { return top_; }

    // -1 does nothing; otherwise the path at the index becomes current.
    void selectPath(int32_t index);
    // Appends the path (none: a new empty one) and makes it current.
    void addPath(JQ::FStroke::Basis* path);
    // Takes the path out of the document (null when there is none); the caller owns it.
    JQ::FStroke::Basis* removePath(int32_t index);
    // Inserts at the index (past the end or negative: appended) and makes it current.
    void insertPath(int32_t index, JQ::FStroke::Basis* path);
    void setPathShown(int32_t index, bool shown);
    // Shows the name editor over the current row, or hides it when that row is not visible.
    void updateNameEditor();
    // Moves the top row, clamped to the scroll range.
    void setTopIndex(int32_t top);
    int32_t scrollMaximum() const;
    // Brings the visible rows' thumbnails up to date; true when one was redrawn.
    bool refreshThumbnails();

    QLineEdit* nameEditor() const { return editor_; }
    size_t thumbnailCount() const { return icons_.size(); }

    // Told when the scroll range or top changed, and when a flag or name changed the document.
    std::function<void()> scrollChanged;
    std::function<void()> documentChanged;
    // Where each document's current and top rows are kept between bindings.
    std::function<std::pair<int32_t, int32_t>(ZudDocImageState&)> savedRows;
    std::function<void(ZudDocImageState&, int32_t current, int32_t top)> saveRows;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Thumbnail;
    int32_t visibleRowCount() const;
    Thumbnail& thumbnailOf(JQ::FStroke::Basis* path);
    void dropThumbnail(JQ::FStroke::Basis* path);
    void drawRow(QPainter& painter, int32_t row);
    void remember();
    void repaintRow(int32_t index);

    ZudDocImageState* document_ = nullptr;
    int32_t top_ = 0;
    int32_t current_ = -1;
    QLineEdit* editor_ = nullptr;
    bool settingEditor_ = false;  // the editor's text is being set, not typed
    std::vector<std::unique_ptr<Thumbnail>> icons_;
};
