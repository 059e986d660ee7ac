#pragma once
// The one-shot edit actions of the Edit menu, the fill, the float set-up and the base of the
// actions that work on every float. Each records its changes in one undo group.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/pinsel/aid.h"

namespace JQ::Pinsel {

// Starts by running the subclass's edit, then reports finished.
class AidEdit : public Aid {
  public:
    using Aid::Aid;
    void start(Engine& engine) override;
    virtual void run(Engine&) {}
};

class AidEditCut : public AidEdit {
  public:
    void* window;
    AidEditCut(DocImageState* doc, void* mainWindow) : AidEdit(doc), window(mainWindow) {}
    const char* title() override { return "切り取り"; }
    void run(Engine& engine) override;
};

class AidEditCopy : public AidEdit {
  public:
    void* window;
    AidEditCopy(DocImageState* doc, void* mainWindow) : AidEdit(doc), window(mainWindow) {}
    const char* title() override { return "コピー"; }
    void run(Engine& engine) override;
};

class AidEditClear : public AidEdit {
  public:
    using AidEdit::AidEdit;
    const char* title() override { return "削除"; }
    void run(Engine& engine) override;
};

class AidEditPaste : public AidEdit {
  public:
    TmpPoint position;
    bool usePosition;
    bool keepShape;
    FBitmap* bitmap;  // owned by the caller; null pastes the clipboard
    void* window;
    AidEditPaste(DocImageState* doc, TmpPoint at, bool useAt, bool keep, FBitmap* pasted,
                 void* mainWindow)
        : AidEdit(doc),
          position(at),
          usePosition(useAt),
          keepShape(keep),
          bitmap(pasted),
          window(mainWindow) {}
    const char* title() override { return "貼り付け"; }
    void run(Engine& engine) override;
};

class AidEditDup : public AidEdit {
  public:
    using AidEdit::AidEdit;
    const char* title() override { return "複製"; }
    void run(Engine& engine) override;
};

class AidCompose : public Aid {
  public:
    using Aid::Aid;
    void start(Engine& engine) override;
    virtual void run(Engine&) {}
};

// Fills the selection (or each float) with the engine's current paint.
class AidFill : public AidCompose {
  public:
    using AidCompose::AidCompose;
    const char* title() override { return "塗りつぶし"; }
    void run(Engine& engine) override;
};

// Puts a finished bitmap over a layer (a direct child of the root) as its only float and
// clears the selection channel.
class AidSetFloat : public Aid {
  public:
    FBitmap* layer;
    FBitmap* floatBitmap;  // owned until inserted
    int32_t channel;
    AidSetFloat(DocImageState* doc, FBitmap* target, FBitmap* bitmap, int32_t channelIndex)
        : Aid(doc), layer(target), floatBitmap(bitmap), channel(channelIndex) {}
    ~AidSetFloat() override;
    const char* title() override { return "フロートセット"; }
    void start(Engine& engine) override;
};

// Runs on every visible float with a visible opacity plane, inside one undo group; a library
// error in one float ends the loop quietly.
class AidFloat : public Aid {
  public:
    using Aid::Aid;
    void start(Engine& engine) override;
    virtual void run(Engine&, FBitmap& /*floatLayer*/, FBitmap& /*opacity*/) {}
};

}  // namespace JQ::Pinsel
