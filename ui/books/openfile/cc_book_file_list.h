#pragma once
// The open-file book's row list: the open documents in the order they were added, each with a
// thumbnail of its whole tree and its title. A click brings the document's window to the front.

#include <cstdint>
#include <vector>

#include "ui/books/rowlist/book_row_list.h"
#include "ui/books/rowlist/layer_thumbnails.h"

class ZudDocImageState;

class CcBookFileList : public BookRowList {
  public:
    static constexpr int kListId = 2812;

    explicit CcBookFileList(QWidget* parent);
    ~CcBookFileList() override;

    int32_t count() const override { return static_cast<int32_t>(rows_.size()); }
    ZudDocImageState* documentAt(int32_t index) const;
    int32_t indexOf(const ZudDocImageState* document) const;

    // Appends the document's row (a listed one stays where it is); the first row becomes
    // current and the top 0.
    void addDocument(ZudDocImageState& document);
    // Drops the row and its thumbnail; a current index past the rows moves to the last.
    void removeDocument(ZudDocImageState& document);
    // The document's row becomes current; false when it has none.
    bool selectDocument(const ZudDocImageState* document);

    size_t thumbnailCount() const { return thumbnails_.size(); }

  protected:
    QString itemName(int32_t index) const override;
    void clickItem(int32_t index) override;
    bool updateThumbnail(int32_t index) override;
    const QImage* thumbnailImage(int32_t index) const override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::vector<ZudDocImageState*> rows_;
    LayerThumbnails thumbnails_;
};
