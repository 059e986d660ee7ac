#pragma once
// The load-save record of one image file between the image library and a document: the tree to
// write (the caller's) or the tree read (held until the caller takes it), the summary
// information and the file settings.

#include <memory>

#include "app/native/doc_file_info.h"
#include "app/summary/summary_info.h"
#include "engine/bitmap/node/fbitmap.h"

class FBitmapFileIO {
  public:
    // A write stores the native compound file whatever save mode the options ask for.
    bool forceNative = false;
    // The image to write (not owned) or the image read (owned by `loaded`).
    JQ::FBitmap* tree = nullptr;
    SummaryInfo summary;
    DocFileInfo info;

    // Keeps a tree read into the record.
    void setLoaded(std::unique_ptr<JQ::FBitmap> read) {
        loaded_ = std::move(read);
        tree = loaded_.get();
    }
    // Hands the tree read to the caller; the record then holds none.
    std::unique_ptr<JQ::FBitmap> takeTree() {
        tree = nullptr;
        return std::move(loaded_);
    }

  private:
    std::unique_ptr<JQ::FBitmap> loaded_;
};
