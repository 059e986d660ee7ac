#pragma once
// Application members that sit with the image library's code.

#include <cstdint>

class iIMGIO;

// One slot of the caller's extra file-format handlers (ImageLIB::FileIO::io): it owns its
// handler.
class HandlerSlot {
  public:
    explicit HandlerSlot(iIMGIO*& slot) : slot_(slot) {}
    // Deletes the held handler, then holds the given one (null leaves the slot empty).
    // Resetting to the handler already held keeps it.
    void reset(iIMGIO* handler);

  private:
    iIMGIO*& slot_;
};

// The help context the layer book view answers to a help hit-test wherever the point lies.
inline constexpr uint32_t kLayerViewHelpContext = 66545;
uint32_t layerViewHelpHitTest(uintptr_t wParam, intptr_t lParam);
