#pragma once
// The icon sheet the custom-tool dialogs pick icons from: 512 x 512, 16 x 16 cells of 32 x 32,
// three RGB layers copied from the stock image (layer 0 the pictures, layer 2 the spots filled
// with a colour). Cells 0 to 44 are the stock icons; an offered tool icon takes cell 45; the
// user's own icons follow.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "tools/params/color_value.h"

namespace JQ {
class FBitmap;
}

class CustomIconSheet {
  public:
    static constexpr int32_t kStockIcons = 45;
    static constexpr int32_t kSheetSide = 512;
    static constexpr int32_t kCellSide = 32;
    static constexpr int32_t kColumns = kSheetSide / kCellSide;

    // Reads the stock image (missing: blank stock cells) and the user icons (missing or
    // unreadable: none). Nothing is built until rebuild.
    CustomIconSheet(const std::filesystem::path& stockFile, std::filesystem::path userFile);
    ~CustomIconSheet();
    CustomIconSheet(const CustomIconSheet&) = delete;
    CustomIconSheet& operator=(const CustomIconSheet&) = delete;

    // A copy of the tool's own icon shown at cell 45 (none removes it); call rebuild after.
    void setToolIcon(JQ::FBitmap* icon);
    bool hasToolIcon() const { return toolIcon_ != nullptr; }
    // The sheet built again from the stock image, the tool icon and the user icons; false when
    // the library could not make it (the sheet is then none).
    bool rebuild();
    JQ::FBitmap* sheet() const { return sheet_.get(); }

    // The colour of layer 2's spots and whether they show (kept across rebuilds).
    void setSpotColour(JQ::ColorSpec colour);
    void showSpots(bool shown);
    bool spotsShown() const { return spotsShown_; }

    int32_t firstUserIndex() const { return kStockIcons + (toolIcon_ ? 1 : 0); }
    int32_t itemCount() const;
    int32_t userIconCount() const;

    // A 32 x 32 RGB layer of cell index as the sheet shows it now (the spots included when
    // shown); stock cells are named by their number. Null without a sheet or for a bad index.
    std::unique_ptr<JQ::FBitmap> makeIcon(int32_t index) const;
    // The image's top-left 32 x 32 pixels become a new user icon (a smaller image fills part of
    // the cell); the sheet is rebuilt.
    bool addUserIcon(JQ::FBitmap& image);
    // An image read from an icon file, flattened and resampled to 32 x 32 when wider or higher
    // (the aspect ratio not kept); smaller ones come back as they are. Null when it cannot be
    // made.
    static std::unique_ptr<JQ::FBitmap> fitIcon(std::unique_ptr<JQ::FBitmap> image);
    // Only user icons go; false for a stock cell, the tool icon or an index past the end.
    bool deleteUserIcon(int32_t index);
    // The user icons written back; false when the file cannot be written.
    bool saveUserIcons() const;

  private:
    JQ::FBitmap* userGroup() const;

    std::filesystem::path userFile_;
    std::unique_ptr<JQ::FBitmap> stock_;
    std::unique_ptr<JQ::FBitmap> userIcons_;  // a root whose first child group holds the icons
    std::unique_ptr<JQ::FBitmap> toolIcon_;
    std::unique_ptr<JQ::FBitmap> sheet_;
    JQ::ColorSpec spotColour_;
    bool spotsShown_ = true;
};
