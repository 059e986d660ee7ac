/*
 * Keeps a table of drawing functions by resource id and turns their pictures into the current
 * system colours. The drawer runs again at each load and nothing is cached, so a new drawer or
 * colour scheme shows at the next load.
 */
#include "ui/controls/bars/button_bitmaps.h"

#include <map>

#include "platform/controls/system_colors.h"

namespace {

std::map<int32_t, ButtonBitmapDrawer>& buttonBitmapTable() {
    // Created on first use, so registration works even from another file's static initialisers.
    static std::map<int32_t, ButtonBitmapDrawer> table;
    return table;
}

}  // namespace

void registerButtonBitmap(int32_t id, ButtonBitmapDrawer drawer) {
    buttonBitmapTable()[id] = std::move(drawer);
}

void unregisterButtonBitmap(int32_t id) {
    buttonBitmapTable().erase(id);
}

QImage loadMappedButtonBitmap(int32_t id) {
    const auto found = buttonBitmapTable().find(id);
    if (found == buttonBitmapTable().end() || !found->second) return {};
    // RGB32 gives each pixel a full alpha byte, so it can be compared directly with the qRgb
    // values.
    QImage image = found->second().convertToFormat(QImage::Format_RGB32);
    // The pictures are drawn in the classic 3D greys; the buttons show the system's own.
    struct ColourMap {
        QRgb from;
        int to;
    };
    const ColourMap maps[] = {
        {qRgb(0x00, 0x00, 0x00), platform::COLOR_BTNTEXT},
        {qRgb(0x80, 0x80, 0x80), platform::COLOR_BTNSHADOW},
        {qRgb(0xC0, 0xC0, 0xC0), platform::COLOR_BTNFACE},
        {qRgb(0xFF, 0xFF, 0xFF), platform::COLOR_BTNHIGHLIGHT},
    };
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            for (const ColourMap& map : maps) {
                if (row[x] == map.from) {
                    row[x] = platform::sysColor(map.to).rgb();
                    // Stops a replaced pixel from being mapped twice: if button text were
                    // 0xC0C0C0, black would otherwise go on to become the face colour.
                    break;
                }
            }
        }
    }
    return image;
}
