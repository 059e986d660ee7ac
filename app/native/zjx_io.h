#pragma once
// The native format handler: the image library lists .zjx beside its own formats, describes and
// previews such files in its dialogs, and routes their reading and writing back here. Unlike the
// library's handlers it is no pixel source: the library's target is the caller's FBitmapFileIO.

#include <cstddef>
#include <cstdint>

#include "imgcore/core/imgio.h"

// Save modes of the native format (the save panel's "保存形式" entries, in order).
enum ZJXSaveMode : int32_t {
    kZjxSaveNative = 0,      // "Lumicraft形式": the compound file
    kZjxSaveFlat2 = 1,       // "SKYLANCE２形式": flat archive, version 2
    kZjxSaveFlat1 = 2,       // "SKYLANCE１形式": flat archive, version 1
    kZjxSaveZarvoFrame = 3,  // "Zarvoﾌﾚｰﾑ形式"
    kZjxSaveZarvoDesign = 4  // "Zarvoﾃﾞｻﾞｲﾝﾌｧｲﾙ形式"
};

inline constexpr int kZjxLoadOptionSize = 10;
inline constexpr int kZjxSaveOptionSize = 16;
inline constexpr size_t kZjxSaveModeAt = 12;

// The save mode of a save option record (its int32 at offset 12).
int32_t zjxSaveMode(const iIMGIO::DLGINFO& record);
void setZjxSaveMode(iIMGIO::DLGINFO& record, int32_t mode);

// The windows side makes the handler's save panel.
class ZJXSavePanelFactory {
  public:
    virtual ~ZJXSavePanelFactory() = default;
    // The panel, owned by the factory; null: no panel.
    virtual iIMGIO::DLGUI* savePanel() = 0;
};
// Null (the default): the handler offers no save panel.
void setZJXSavePanelFactory(ZJXSavePanelFactory* factory);
bool zjxSavePanelFactoryInstalled();

class ZJXxIO : public iIMGIO {
  public:
    ZJXxIO() = default;
    ~ZJXxIO() override;

    const ImgType_t* loadType() override;
    const ImgType_t* saveType() override;
    int loadOpt(DLGUI* panels[4], int type) override;
    DLGINFO* defLoadInfo(int optSize, DLGINFO* info, int type) override;
    int saveOpt(DLGUI* panels[4], int type) override;
    DLGINFO* defSaveInfo(int optSize, DLGINFO* info, int type) override;
    // Renders the file's preview composited on white into the target as blue, green, red,
    // opacity bytes; raises ImageLIB::Err 2003 when there is none.
    int loadPreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                    int type) override;
    // Reads the file into the FBitmapFileIO target; raises ImageLIB::Err 2003 on failure.
    int loadFile(const char* path, void* target, DLGINFO* info, int type) override;
    // 1 for a readable native or flat file, with its description filled.
    int readInfo(const char* path, void* target, int* out, ImgFileInfo_t* info, int type) override;
    int savePreview(const char* path, void* target, ImgFileInfo_t* info, DIBmp* preview,
                    int type) override;
    // Writes the FBitmapFileIO target in the record's save mode through a temporary that
    // replaces the file when complete. Raises ImageLIB::Err 2000 (cannot create or may not
    // write), 2004 (write failure, or a mode outside 0 to 4, which writes nothing) or 6000 (after
    // the stop message). Answers 1.
    int saveFile(const char* path, void* target, DLGINFO* info, int type) override;
    int open(ImgFileInfo_t* info, PixCaps_t* caps, DLGINFO* opt, int mode, iUI* ui) override;
    int close() override;
};
