#pragma once
// The image library as the program uses it: a handler list holding one native handler, and the
// library's remembered options made once with that handler listed (so .zjx is known).

#include "app/native/fbitmap_file_io.h"
#include "app/native/zjx_io.h"
#include "imgcore/core/image_lib.h"

// A handler list whose target is the record and which holds its own native handler.
class NativeHandlerList {
  public:
    explicit NativeHandlerList(FBitmapFileIO& record) {
        list.count = 1;
        list.io[0] = &native;
        list.target = &record;
    }
    NativeHandlerList(const NativeHandlerList&) = delete;
    NativeHandlerList& operator=(const NativeHandlerList&) = delete;

    ZJXxIO native;
    ImageLIB::FileIO list;
};

// The names the program starts the library with: the title is what the EPS writer records as
// the creating application and what the JPEG writer receives as its comment.
inline constexpr char kImageLibraryAppName[] = "Lumicraft";
inline constexpr char kImageLibraryAppTitle[] = "Corvane Lumicraft Ver1.0";

// Makes sure the library was started and makes its default options with the native handler
// listed, unless options were made already. A library the program started keeps its names
// (only the version is checked); otherwise it is started with the program's names. False when
// the library refused to start.
bool ensureImageLibrary();
