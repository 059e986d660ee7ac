#pragma once
// The path book's row list: the bound document's paths with a shown flag, a 32 x 32 thumbnail
// and the name edited in place. The list never owns a path while it is in the document;
// removePath hands the removed one to the caller.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/books/rowlist/book_row_list.h"

namespace JQ::FStroke {
class Basis;
class ViewIcon;
}  // namespace JQ::FStroke
class ZudDocImageState;

class CcBookPathList : public BookRowList {
  public:
    static constexpr int kListId = 2844;

    explicit CcBookPathList(QWidget* parent);
    ~CcBookPathList() override;

    // Binds the document (or none): current and top come from what the document last had.
    void setDocument(ZudDocImageState* document);
    ZudDocImageState* document() const { return document_; }
    int32_t count() const override;
    JQ::FStroke::Basis* pathAt(int32_t index) const;
    JQ::FStroke::Basis* currentPath() const { return pathAt(currentIndex()); }
    // The row of the path, 0 when it is not listed.
    int32_t indexOf(const JQ::FStroke::Basis* path) const;

    // -1 does nothing; otherwise the path at the index becomes current.
    void selectPath(int32_t index);
    // Appends the path (none: a new empty one) and makes it current.
    void addPath(JQ::FStroke::Basis* path);
    // Takes the path out of the document (null when there is none); the caller owns it.
    JQ::FStroke::Basis* removePath(int32_t index);
    // Inserts at the index (past the end or negative: appended) and makes it current.
    void insertPath(int32_t index, JQ::FStroke::Basis* path);
    void setPathShown(int32_t index, bool shown);

    size_t thumbnailCount() const { return icons_.size(); }

    // Told when a flag or name changed the document.
    std::function<void()> documentChanged;
    // Told the path that became current (the document's current path from then on).
    std::function<void(ZudDocImageState&, JQ::FStroke::Basis*)> pathSelected;
    // Where each document's current and top rows are kept between bindings.
    std::function<std::pair<int32_t, int32_t>(ZudDocImageState&)> savedRows;
    std::function<void(ZudDocImageState&, int32_t current, int32_t top)> saveRows;

  protected:
    QString itemName(int32_t index) const override;
    bool itemShown(int32_t index) const override;
    void toggleShown(int32_t index) override;
    void renameItem(int32_t index, const QString& name) override;
    void clickItem(int32_t index) override { selectPath(index); }
    bool updateThumbnail(int32_t index) override;
    const QImage* thumbnailImage(int32_t index) const override;
    void rowsMoved() override;

  private:
    struct Thumbnail;
    Thumbnail& thumbnailOf(JQ::FStroke::Basis* path);
    void dropThumbnail(JQ::FStroke::Basis* path);

    ZudDocImageState* document_ = nullptr;
    std::vector<std::unique_ptr<Thumbnail>> icons_;
};
