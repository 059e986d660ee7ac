/*
 * Keeps a list of snapshot entries, each tied to one file, and holds no images: recall reads the
 * file again. Names and keep flags changed in the entries reach the disk only in close. Erasing an
 * entry moves the later ones down by one, so a caller with a parallel list must drop the same
 * index there.
 */
#include "ui/books/undo/undo_book_shelf.h"

#include <system_error>

#include "engine/bitmap/node/fbitmap.h"

void UndoBookShelf::fill(const std::filesystem::path& folder) {
    entries_.clear();
    for (const std::filesystem::path& file : undobook::findSnapshotFiles(folder)) {
        std::optional<undobook::Snapshot> s = undobook::readSnapshotFile(file);
        if (!s) continue;
        entries_.push_back({file, s->header, true, s->image->width, s->image->height});
    }
}

bool UndoBookShelf::record(const std::filesystem::path& folder, JQ::FBitmap& tree,
                           std::string_view displayName, std::filesystem::path* tried) {
    std::error_code ec;
    // The result is not tested: if the folder cannot be made, the write below fails and gives the
    // answer.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = undobook::firstFreeName(folder);
    // Set before the write, so a failed attempt can still be named to the user.
    if (tried) *tried = file.empty() ? folder : file;
    if (file.empty()) return false;
    const undobook::Header header = undobook::Header::make(file.string(), displayName);
    if (!undobook::writeSnapshotFile(file, header, tree)) return false;
    entries_.push_back({file, header, true, tree.width, tree.height});
    return true;
}

void UndoBookShelf::forget(int32_t index) {
    if (index >= 0 && index < count()) entries_.erase(entries_.begin() + index);
}

bool UndoBookShelf::remove(int32_t index) {
    if (index < 0 || index >= count()) return false;
    std::error_code ec;
    std::filesystem::remove(entries_[static_cast<size_t>(index)].file, ec);
    entries_.erase(entries_.begin() + index);
    return true;
}

std::unique_ptr<JQ::FBitmap> UndoBookShelf::recall(int32_t index) const {
    if (index < 0 || index >= count()) return nullptr;
    std::optional<undobook::Snapshot> s =
        undobook::readSnapshotFile(entries_[static_cast<size_t>(index)].file);
    return s ? std::move(s->image) : nullptr;
}

void UndoBookShelf::close() {
    for (const Entry& e : entries_) {
        if (e.keep) {
            undobook::rewriteHeader(e.file, e.header);
        } else {
            std::error_code ec;
            std::filesystem::remove(e.file, ec);
        }
    }
    // With the list empty, a second close touches no file.
    entries_.clear();
}
