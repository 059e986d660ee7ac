#pragma once
// The undo book's snapshots without a window: one entry per listed file, with the path where the
// folder search found it (the only path ever written or deleted), its header as read, and the
// keep flag. Closing the shelf rewrites the header of every kept snapshot with its current name
// and deletes the files of the others.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/books/undo/undo_book_file.h"

namespace JQ {
class FBitmap;
}

class UndoBookShelf {
  public:
    struct Entry {
        std::filesystem::path file;  // where the search found it
        undobook::Header header;
        bool keep = true;
        int32_t width = 0;  // the snapshot image's size
        int32_t height = 0;
    };

    // Lists the folder's snapshots that read; files that do not read give no entry.
    void fill(const std::filesystem::path& folder);
    // Writes the tree as the folder's first free NNNN.VUB named displayName (CP932), flagged
    // kept, and lists it last; false when nothing could be written. `tried` (when given) takes
    // the file written or tried, or the folder when it has no free name.
    bool record(const std::filesystem::path& folder, JQ::FBitmap& tree,
                std::string_view displayName, std::filesystem::path* tried = nullptr);
    // Drops the entry from the list; its file stays.
    void forget(int32_t index);
    // Removes the entry and its file.
    bool remove(int32_t index);
    // The entry's image read again from its file, or null.
    std::unique_ptr<JQ::FBitmap> recall(int32_t index) const;
    // Kept entries get their names written into their headers; the others' files are deleted.
    void close();

    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    Entry& at(int32_t index) { return entries_[static_cast<size_t>(index)]; }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};
