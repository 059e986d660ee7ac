#pragma once
// How a custom tool's button looks: its 32 x 32 icon on the face that its label colour picks,
// inset by one pixel (two and cut to 31 x 31 when pressed). Panels, the icon view and the icon
// strip share it.

#include <QImage>

#include "ui/controls/bars/icon_view.h"

class CCustomToolChipCommand;

namespace JQ {
class WDC;
}

// Draws the button at the tool's position (atOwnPosition) or at (0, 0); nothing without an icon
// or when the face cannot be made.
void drawCustomToolChip(JQ::WDC& dc, const CCustomToolChipCommand& tool, bool pressed,
                        bool atOwnPosition);

// The icon view's chip for one tool (not owned).
class CustomToolChip : public IconViewChip {
  public:
    explicit CustomToolChip(const CCustomToolChipCommand& tool) : tool_(tool) {}
    void draw(JQ::WDC& dc, bool pressed, bool atOwnPosition) override {
        drawCustomToolChip(dc, tool_, pressed, atOwnPosition);
    }

  private:
    const CCustomToolChipCommand& tool_;
};
