#pragma once
// iIMGIO: a file format handler (describe the format, make its option records and
// panels, read a header, open and close a file). iUI: progress and cancel.
#include <cstdint>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/ixerr.h"
#include "imgcore/core/pixel_types.h"
#include "imgcore/core/win_types.h"

class DIBmp;

// Progress and cancel of one transfer.
class IMGCORE_API iUI {
  public:
    virtual ~iUI();
    virtual int reserved1(int, int, int) { return 0; }
    virtual int reserved2(int, int, int) { return 3; }
    virtual int reserved3(int) { return 0; }
    virtual int progress(int) { return 1; }  // nonzero: go on
    virtual int notCancelled() { return 1; }
};

// One file type of a handler; descriptors end with a record whose name is null.
struct ImgType_t {
    const char* name;    // "BMP", ...; "" for the default handler
    const char* ext;     // double-NUL list, lower case, no dots; first = main (<= 3 chars)
    const char* filter;  // description, NUL, wildcard pattern
    int optSize;         // size of the type's DLGINFO fixed part
};

class IMGCORE_API iIMGIO {
  public:
    // Format failures: a null text takes the defaults of 1000-1002, 2000-2006, 4000-4003.
    class Err : public iXERR {
      public:
        Err(int code, const char* text = nullptr);
        Err(const Err&) = default;
        Err& operator=(const Err&) = default;
        ~Err() override;
    };

    // One type's option record, stored inside an options blob (little-endian):
    // this 10-byte header, the format's option bytes up to `size`, then the
    // extension list and the type text. Formats derive their records from it.
    class DLGINFO {
      public:
        enum : uint16_t { LOAD = 0x4100, SAVE = 0x8200, DEF_LOAD = 0x10, DEF_SAVE = 0x20 };
        // Bit of `user`: the resolution is the one a file named, not one imposed. A load
        // result carries its file's resolution so marked; handed to a later load, the
        // record lets that file name its own.
        enum : uint8_t { FILE_RESOLUTION = 0x80 };

        // A record of its own: size and flags, user 0, background 2, resolution 0, no
        // type index and no extension bytes.
        DLGINFO(unsigned size, int flags);
        DLGINFO& operator=(const DLGINFO& o);  // copies user and resolution only
        // Gives a record that already lies in a blob its defaults (size and flags, user 0,
        // background 2, resolution 0), keeping its type index, extension bytes, lists and
        // option bytes. Handlers' defLoadInfo and defSaveInfo start from this.
        DLGINFO& initHeader(unsigned size, int flags);

        const char* extName() const;
        char* extName(const char* list);
        const char* typName() const;
        char* typName(const char* text);
        int IDC_bkgSym() const;  // background 0 -> 1, 1 -> 0, else -1
        DLGINFO& setDef();       // clears user and resolution

        // The resolution a load imposes: 0 when there is none or it is a file's own.
        uint16_t imposedResolution() const;
        // Keeps the resolution a file named, marked as the file's (0: none, unmarked).
        void keepFileResolution(uint16_t dpi);
        // Drops a resolution an earlier file named; an imposed one stays.
        void forgetFileResolution();

        uint16_t size;        // fixed part: header and option bytes
        uint16_t flags;       // LOAD/SAVE (DEF_* for the default handler); 0 before defaults
        uint8_t typeIndex;    // index in the handler's descriptor
        uint8_t extBytes;     // extension list length with its final NUL
        uint8_t user;         // user setting
        uint8_t background;   // 0 white, 1 black, 2 the image's own
        uint16_t resolution;  // dpi imposed on loads; 0 = the file's
    };

    // An option panel a handler hands out (owned by the handler).
    class DLGUI {
      public:
        virtual ~DLGUI();
        virtual HWND create(HWND parent, int param) = 0;
        virtual void destroy() = 0;
        virtual int loadInfo(DLGINFO* info, const void* imageDesc, int param) = 0;
        virtual int storeInfo() = 0;
    };

    virtual ~iIMGIO();
    virtual const ImgType_t* loadType();
    virtual const ImgType_t* saveType();
    virtual int loadOpt(DLGUI* slots[4], int type);
    virtual DLGINFO* resetLoadInfo(DLGINFO* info, int type);
    virtual DLGINFO* defLoadInfo(int optSize, DLGINFO* info, int type);
    virtual int saveOpt(DLGUI* slots[4], int type);
    virtual DLGINFO* resetSaveInfo(DLGINFO* info, int type);
    virtual DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type);
    virtual int loadPreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                            int type);
    virtual int loadFile(const char* path, void* target, DLGINFO* info, int type);
    // Nonzero when the file is of this type; fills `info` (file facts come filled).
    virtual int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type);
    virtual int savePreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                            int type);
    virtual int saveFile(const char* path, void* target, DLGINFO* info, int type);
    // mode 0 read, 1 write; answers the number of images.
    virtual int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui);
    virtual int close();
    // Why the last readInfo refused its file (a text of the handler's), or null; the open
    // dialog hands it to the panels with the file's notification.
    virtual const char* readInfoError() { return nullptr; }
};
static_assert(sizeof(iIMGIO::DLGINFO) == 10);
