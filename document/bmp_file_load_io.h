#pragma once
// Images from files that are not opened as documents (textures, patterns, samples, layers to
// load, icons): the library's open dialog and one file loaded into a layer tree, with the native
// handler registered so every library format and .zjx can be read.

#include <cstdint>
#include <memory>
#include <string>

#include "app/native/fbitmap_file_io.h"
#include "imgcore/core/image_lib.h"

class CZudDoc;
namespace JQ {
class FBitmap;
}

inline constexpr char kOpenTitle[] = "開く";
inline constexpr char kBitmapLoadTitle[] = "ﾋﾞｯﾄﾏｯﾌﾟ読み込み";
inline constexpr char kIconLoadTitle[] = "アイコンの読み込み";
inline constexpr char kTwainSelectTitle[] = "TWAINｿｰｽｾﾚｸﾄ";

class CBmpFileLoadIo {
  public:
    // The folder starts as the program's folder, the title as "開く".
    explicit CBmpFileLoadIo(CZudDoc* document = nullptr);
    virtual ~CBmpFileLoadIo();
    CBmpFileLoadIo(const CBmpFileLoadIo&) = delete;
    CBmpFileLoadIo& operator=(const CBmpFileLoadIo&) = delete;

    // Positive values only.
    void setFlags(int32_t flags);
    // Empty or longer than 255 bytes: "開く".
    void setTitle(const std::string& title);
    // A path shorter than 260 bytes gives the folder and the file name; any other gives the
    // program's folder and no name.
    void setInitialPath(const std::string& path);
    // Runs the library's open dialog (several files may be chosen); the count chosen, 0 when
    // cancelled. The first file's folder becomes the folder of the next dialog.
    int32_t runOpenDialog(const char* fileName = nullptr);
    // The index-th chosen path; empty beyond the count.
    std::string fileAt(int32_t index);
    // The file as a layer tree (the caller's), its first layer named after the file; null when
    // the library cannot read it (its text shown titled "ﾌｧｲﾙ読み込み" with showMessage).
    std::unique_ptr<JQ::FBitmap> load(const std::string& path, bool showMessage);

    int32_t flags() const { return flags_; }
    const std::string& title() const { return title_; }
    const std::string& folder() const { return folder_; }
    const std::string& fileName() const { return fileName_; }

  private:
    CZudDoc* document_;
    int32_t flags_ = 1;
    std::string folder_;
    std::string fileName_;
    std::string title_ = kOpenTitle;
    int32_t chosen_ = 0;
    ImageLIB::FileBuf files_;
};

// The open dialog over the active document titled "ﾋﾞｯﾄﾏｯﾌﾟ読み込み"; false when cancelled,
// else the first path chosen.
bool pickBitmapFile(std::string& path);
// The file composited into one 8-bit RGB layer with an opacity plane; null when unreadable.
std::unique_ptr<JQ::FBitmap> loadImageAsRgb(const std::string& path);
// The file received at 32 x 32 (8 bits, one layer); null after the message "アイコンの読み込み".
std::unique_ptr<JQ::FBitmap> loadIconImage(const std::string& path);
// The TWAIN source selection; 1 done, 0 after an error (shown titled "TWAINｿｰｽｾﾚｸﾄ").
int selectTwainSource();
