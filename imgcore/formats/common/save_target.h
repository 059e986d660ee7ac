// SaveTarget: where a save writes. The bytes go to a new file in the target's folder, which
// replaces the target by a rename only once the save is complete and on the disk, so a failed
// save (full disk, I/O error, cancel) leaves the previous file as it was, and a commit removes
// what earlier saves of the target left when they were killed midway. A target that is a device
// or a pipe is written in place: there is nothing to keep and nothing to rename.
#pragma once

#include <ctime>
#include <string>

class SaveTarget {
  public:
    SaveTarget() = default;
    ~SaveTarget() { abandon(); }
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    // Makes the new, empty file (with the target's permissions when it exists). False, with
    // errno set and nothing made, when the target may not be written or no file can be made.
    bool begin(const char* target);
    // The library's code for a failed begin(): disk full, write-protected target, or the file
    // cannot be opened for writing.
    int openErrorCode() const { return m_openCode; }

    bool active() const { return m_active; }
    // The file to write: the new file, or the target itself when it is written in place.
    const char* path() const { return m_path.c_str(); }
    // Puts what was written through `fd` on the disk; false with errno set.
    bool sync(int fd) const;
    // Renames the new file over the target; false with errno set and the new file removed.
    bool commit();
    // Removes the new file; the target stays as it was.
    void abandon();

  private:
    void releaseLock();

    std::string m_target;
    std::string m_path;
    bool m_active = false;
    bool m_inPlace = false;
    int m_openCode = 0;
    int m_lockFd = -1;  // holds the new file's lock until it is renamed or removed
    timespec m_made{};  // when the new file was made
};
