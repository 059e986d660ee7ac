#pragma once
// ImageLIB: the library's facade. The program makes one on the stack per use; it
// holds no data. Failures leave as ImageLIB::Err.
#include <memory>
#include <string>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/imgio.h"
#include "imgcore/core/ixerr.h"
#include "imgcore/core/pixio.h"
#include "imgcore/core/win_types.h"

class DIBmp;

class IMGCORE_API ImageLIB {
  public:
    class Err;
    class FileIO;
    class FileBuf;
    class QuantizeDlg;
    class DLGOPT;                              // dlgopt.h
    class FileDLGOPT;                          // dlgopt.h
    class openOPT;                             // dlgopt.h
    class saveOPT;                             // dlgopt.h
    class FileDlg;                             // the dialog request, defined with the dialogs
    enum METHOD : int { METHOD_DEFAULT = 0 };  // taken by the scanning calls, not used

    ImageLIB() = default;
    ~ImageLIB() = default;
    ImageLIB& operator=(const ImageLIB&) { return *this; }

    // Long forms: null options mean the current defaults of the kind; a refused name
    // answers null; otherwise the result options of the kind.
    DLGOPT* load(const char* path, ImgFileInfo_t& info, FileIO& io, bool builtins, DLGOPT* opt,
                 bool onlySelected);
    DLGOPT* load(const char* path, iPIXIO& sink, FileIO& io, bool builtins, DLGOPT* opt,
                 bool onlySelected);
    DLGOPT* load(const char* path, DIBmp& bmp, FileIO& io, bool builtins, DLGOPT* opt,
                 bool onlySelected);
    DLGOPT* save(const char* path, iPIXIO& source, FileIO& io, bool builtins, DLGOPT* opt,
                 bool onlySelected);
    DLGOPT* save(const char* path, DIBmp& bmp, FileIO& io, bool builtins, DLGOPT* opt,
                 bool onlySelected);
    // Short forms: built-ins when mode is 1; 1 when a result came back.
    int load(const char* path, ImgFileInfo_t& info, FileIO& io, int mode);
    int load(const char* path, iPIXIO& sink, FileIO& io, int mode);
    int load(const char* path, DIBmp& bmp, FileIO& io, int mode);
    int save(const char* path, iPIXIO& source, FileIO& io, int mode);
    int save(const char* path, DIBmp& bmp, FileIO& io, int mode);

    // Colour reduction; answers the palette entries.
    int quantize(iPIXIO& src, iPIXIO& dst, int methodIndex, int ditherIndex);
    int quantize(iPIXIO& src, iPIXIO& dst, bool colour, int colours, int ditherIndex);
    int quantize(iPIXIO& src, iPIXIO& dst, const LOGPALETTE& palette, int ditherIndex);

    // Remembered options (dlgopt.cpp).
    static void initFileDLGOPT(const FileIO& io, bool builtins);
    // False when the file is there but damaged (the factory defaults are then taken).
    static bool readFileDLGOPT(const char* path, FileDLGOPT* open, FileDLGOPT* save);
    // False (the old file as it was) when the file cannot be written whole.
    static bool writeFileDLGOPT(const char* path, FileDLGOPT* open, FileDLGOPT* save);
    // The current defaults' blobs (owned by currentFileDLGOPT(kind), dlgopt.h); null
    // until initFileDLGOPT. Read the options file into currentFileDLGOPT(0) and (1).
    static DLGOPT* defaultOpenFileDLGOPT;
    static DLGOPT* defaultSaveFileDLGOPT;

    // The dialogs (defined with the dialogs, not in the core).
    DLGOPT* openDlg(HWND owner, FileDlg& req, FileBuf& files, FileIO& io, bool builtins,
                    DLGOPT* opt);
    bool openDlg(HWND owner, FileDlg& req, FileIO& io, bool builtins, DLGOPT* opt);
    int openDlg(HWND owner, FileDlg& req, FileBuf& files, FileIO& io, int mode);
    DLGOPT* saveDlg(HWND owner, FileDlg& req, FileBuf& files, FileIO& io, bool builtins,
                    DLGOPT* opt);
    bool saveDlg(HWND owner, FileDlg& req, FileIO& io, bool builtins, DLGOPT* opt);
    int saveDlg(HWND owner, FileDlg& req, FileBuf& files, FileIO& io, int mode);
};

// The form in which failures leave ImageLIB: code 6000 never keeps a text; otherwise
// a null text takes the defaults of 1000-1002, 2000-2006, 4000-4003.
class IMGCORE_API ImageLIB::Err : public iXERR {
  public:
    Err(int code, const char* text = nullptr);
    Err(const Err&) = default;
    Err& operator=(const Err&) = default;
    ~Err() override;
};

// The caller's own handlers for one call (not owned).
class IMGCORE_API ImageLIB::FileIO {
  public:
    static constexpr int MAX_IO = 32;
    int count = 0;
    void* target = nullptr;  // handed to the caller's handlers unchanged
    iIMGIO* io[MAX_IO] = {};
};

// The files chosen in the open dialog: one full path, or the folder then the bare
// names as a double-NUL list. The default size holds any one path the system opens.
class IMGCORE_API ImageLIB::FileBuf {
  public:
    explicit FileBuf(int size = int(kFilePathBytes));
    ~FileBuf();
    FileBuf(const FileBuf&) = delete;
    FileBuf& operator=(const FileBuf&) = delete;

    int num();
    const char* operator[](int n);  // valid until the next call on this buffer

    char* buffer() { return m_buf.get(); }
    int size() const { return m_size; }
    // Replaces the buffer with a new uncleared one of `size` bytes (0 when it fails).
    void resize(int size);

  private:
    std::unique_ptr<char[]> m_buf;
    int m_size = 0;
    int m_num = 0;       // cached count; 0 = not counted
    std::string m_path;  // the last path built, whole
};

// Names of the colour-reduction choices.
class IMGCORE_API ImageLIB::QuantizeDlg {
  public:
    struct Method {
        int method, colours, flag, greyscale;
        const char* text;
    };
    int methodNum() const { return 8; }
    const char* methodName(int i) const;
    int ditherNum() const { return 2; }
    const char* ditherName(int i) const;
    static const Method& methodRow(int i);  // clamped to 0..7
    static int ditherValue(int i);          // clamped to 0..1
};
