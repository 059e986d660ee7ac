#pragma once
// Paints a colour source (solid colour, gradient, texture) into the target layer through the
// coverage with a transfer mode. A gradient source with live gradient set is first drawn as a
// white shape into a fresh floating plane; end then drops that preview and starts the gradient
// drag. The 24-byte parameter block keeps its three source slots as zero bytes: sources are
// never read from an archive.

#include <array>
#include <cstdint>

#include "engine/pinsel/compose.h"

namespace JQ::Pinsel {

// Supplies the colour source per apply and hears the drawing protocol first.
class SourceProvider : public Obj {
  public:
    virtual ~SourceProvider() = default;
    virtual void setApplyArgument(int32_t) {}
    virtual FBitmap* source() = 0;
};

// Transfer modes a ComposeBitmap accepts (the blend modes of the menu).
bool isComposeBitmapMode(int32_t mode);

class ComposeBitmap : public Compose {
  public:
    static constexpr int32_t kBlockSize = 24;
    // Largest feather radius a parameter block may carry.
    static constexpr int32_t kMaxFeather = 2048;

    SourceProvider* provider = nullptr;
    FBitmap* colorSource = nullptr;
    FBitmap* toneSource = nullptr;  // an extra mask
    int32_t mode = 1;
    uint8_t writesOpacity = 1;
    uint8_t liveGradient = 1;
    uint8_t fourthFlag = 0;
    uint8_t commitMode = 0;  // set by beginCommit, cleared by beginPreview
    int32_t featherRadius = 0;

    uint8_t* getData(int32_t* size) override;
    // Takes mode, flags and feather radius; an unknown mode or radius throws 100005 and leaves
    // the compositor as it was.
    void readData(ARCBase& archive) override;
    void dataChanged() override;

    void beginPreview(Engine& engine) override;
    void beginCommit(Engine& engine, int32_t arg) override;
    bool previewIsFinal(Engine& engine) override;
    bool defersCompose(Engine& engine) override;
    bool begin(DocImageState* doc, Engine& engine) override;
    void apply(DocImageState* doc, Engine& engine, FBitmap* coverage, const BoundRect* clip,
               int32_t reserved, int32_t providerArg) override;
    void end(DocImageState* doc, Engine& engine) override;
    FBitmap* targetFor(Engine& engine) override;
    bool hasFourthFlag() override { return fourthFlag != 0; }

  private:
    std::array<uint8_t, kBlockSize> block_{};
};

}  // namespace JQ::Pinsel
