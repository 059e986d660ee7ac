#pragma once
// The scrap book's row list. It owns a group of its own whose children are the scraps in book
// order; each scrap is an ordinary layer whose visibility flag is the book's "keep" mark. The
// scraps last while the list does, across documents.

#include <cstdint>
#include <memory>

#include "ui/books/rowlist/book_row_list.h"
#include "ui/books/rowlist/layer_thumbnails.h"

namespace JQ {
class FBitmap;
}

class CcBookScrapList : public BookRowList {
  public:
    static constexpr int kListId = 2806;

    explicit CcBookScrapList(QWidget* parent);
    ~CcBookScrapList() override;

    int32_t count() const override;
    JQ::FBitmap* scrapAt(int32_t index) const;
    JQ::FBitmap* currentScrap() const { return scrapAt(currentIndex()); }

    // Appends the layer (the list takes it) as the current scrap; false for none.
    bool addScrap(JQ::FBitmap* layer);
    // Takes the scrap out (deleting it with deleteIt, else the caller owns it); false when it
    // is not in the book.
    bool removeScrap(JQ::FBitmap* layer, bool deleteIt);
    // -1 and indices past the scraps do nothing.
    void selectScrap(int32_t index);
    void setScrapShown(int32_t index, bool shown);

    size_t thumbnailCount() const { return thumbnails_.size(); }

  protected:
    QString itemName(int32_t index) const override;
    bool itemShown(int32_t index) const override;
    void toggleShown(int32_t index) override;
    void renameItem(int32_t index, const QString& name) override;
    void clickItem(int32_t index) override { selectScrap(index); }
    bool updateThumbnail(int32_t index) override;
    const QImage* thumbnailImage(int32_t index) const override;

  private:
    std::unique_ptr<JQ::FBitmap> group_;
    LayerThumbnails thumbnails_;
};
