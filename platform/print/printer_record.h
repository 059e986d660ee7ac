#pragma once
// The application's printer as the print code sees it: the names of a device-names record, its
// default flag and a device mode that holds what the page setup changes (paper and orientation).

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Device-mode field bits and orientations, as stored printer settings number them.
enum DeviceModeField : uint32_t {
    kDmOrientation = 0x1,
    kDmPaperSize = 0x2,
    kDmPaperLength = 0x4,
    kDmPaperWidth = 0x8,
};
enum DeviceOrientation : int16_t { kDmOrientPortrait = 1, kDmOrientLandscape = 2 };

struct DeviceMode {
    uint32_t fields = kDmOrientation | kDmPaperSize;
    int16_t orientation = kDmOrientPortrait;
    int16_t paperSize = 9;    // the paper number of A4
    int16_t paperLength = 0;  // 1/10 mm; 0 when the paper number rules
    int16_t paperWidth = 0;
    bool operator==(const DeviceMode&) const = default;
};

struct PrinterRecord {
    std::string driver;
    std::string device;
    std::string port;
    uint16_t defaultFlag = 0;
    std::optional<DeviceMode> mode;
    bool operator==(const PrinterRecord&) const = default;
};

// One paper a printer offers: its name, portrait size in 1/10 mm and paper number.
struct PrinterPaper {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t id = 0;
};

// A printer's page in device pixels for a device mode: resolution, whole paper and the
// unprintable offset of the printable area's top-left corner.
struct PrinterPage {
    int32_t dpiX = 0;
    int32_t dpiY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

}  // namespace platform
