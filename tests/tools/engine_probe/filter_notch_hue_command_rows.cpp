/*
 * Turns probe keys into engine filters for the notch command and for the hue, colour-replacement
 * and colour-blur dialogs. Notch uses the shared table-driven record builder. The dialog commands
 * have parameter structs with named members, so their builders start from a copy of the command's
 * static record, change it key by key and pass the result to the command's own buildEngine. The
 * first bad key or value ends the build with null and a message in error.
 */
#include "tests/tools/engine_probe/filter_notch_hue_command_rows.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "filters/hue/uzud_color_change_hue_all_dlg.h"
#include "filters/hue/uzud_color_change_hue_dlg.h"
#include "filters/hue/uzud_color_change_hue_one_dlg.h"
#include "filters/hue/uzud_color_specified_dlg.h"
#include "filters/third/commands/cfilter_notch.h"
#include "tests/tools/engine_probe/filter_command_class.h"

namespace engine_probe {

namespace {

// A comma-separated list of n whole numbers in lo..hi.
bool notchHueParseList(const std::string& text, size_t n, long lo, long hi,
                       std::vector<int32_t>& out) {
    // Numbers are read in place, with p at the start of the next one. For "10,20,30" and n = 3 it
    // moves past "10," and "20,", then stops at the end of "30", where the terminator must be. A
    // false return can leave the first numbers in out.
    out.clear();
    const char* p = text.c_str();
    for (size_t i = 0; i < n; ++i) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old error would
        // make a good number look bad without this reset.
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        if (end == p || errno != 0 || v < lo || v > hi) return false;
        out.push_back(static_cast<int32_t>(v));
        // Between numbers a comma must follow directly. After the last number nothing is skipped,
        // so leftover text such as "1,2,3x" fails the final test.
        if (i + 1 < n && *end != ',') return false;
        p = end + (i + 1 < n ? 1 : 0);
    }
    return *p == '\0';
}

// A one-element list, so "5,6" is refused. The target keeps its old value on failure, which lets
// callers pass a record member directly.
bool notchHueParseInt(const std::string& text, int32_t& out) {
    std::vector<int32_t> v;
    if (!notchHueParseList(text, 1, INT32_MIN, INT32_MAX, v)) return false;
    out = v[0];
    return true;
}

// record=FILE through the command's own loader; false with error set when it does not load.
template <class Params>
bool notchHueRecordFile(const std::string& path, Params& record, std::string& error) {
    // The load goes into the caller's record, so keys handled afterwards adjust what the file
    // supplied. An unreadable file and a refused record give the same message.
    std::vector<uint8_t> bytes;
    if (readProbeRecordFile(path, bytes) && record.load(bytes)) return true;
    error = "record= does not load: " + path;
    return false;
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeNotch(const ProbeKeys& keys, ProbeRunSetup&,
                                                    std::string& error) {
    static constexpr ProbeField fields[] = {
        {"round", 1}, {"size", 2}, {"variation", 3}, {"sway", 4}};
    return buildProbeRecordCommand<CFilterNotch>(keys, fields, error);
}

// Serves both hue dialogs that share HueShiftParams; the command type decides whose static record
// is the starting point and whose engine is built.
template <class Command>
std::unique_ptr<JQ::Pinsel::Filter> buildProbeHueShift(const ProbeKeys& keys, ProbeRunSetup&,
                                                       std::string& error) {
    HueShiftParams record = Command::staticRecord();
    for (const auto& [key, value] : keys) {
        bool ok = true;
        if (key == "record")
            ok = notchHueRecordFile(value, record, error);
        else if (key == "hue")
            ok = notchHueParseInt(value, record.hue);
        else if (key == "lightness")
            ok = notchHueParseInt(value, record.lightness);
        else if (key == "saturation")
            ok = notchHueParseInt(value, record.saturation);
        else
            ok = false;
        if (!ok) {
            // The record loader sets its own message, which is kept. The number parsers set none,
            // so the general text is filled in for them and for unknown keys.
            if (error.empty()) error = "unknown key or value " + key + "=" + value;
            return nullptr;
        }
    }
    return Command::buildEngine(record);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeHueReplace(const ProbeKeys& keys, ProbeRunSetup&,
                                                         std::string& error) {
    // A local copy takes the changes, so the dialog's static record is not altered by the keys.
    HueReplaceParams record = UZudColorChangeHueDlg::staticRecord();
    for (const auto& [key, value] : keys) {
        std::vector<int32_t> hsl;
        bool ok = true;
        if (key == "record") {
            ok = notchHueRecordFile(value, record, error);
        } else if (key == "source" || key == "target") {
            // The three numbers come in the order hue, saturation, lightness, for source and
            // target alike. They are stored only after the whole list has parsed.
            ok = notchHueParseList(value, 3, INT32_MIN, INT32_MAX, hsl);
            if (ok && key == "source") {
                record.sourceHue = hsl[0];
                record.sourceSaturation = hsl[1];
                record.sourceLightness = hsl[2];
            } else if (ok) {
                record.targetHue = hsl[0];
                record.targetSaturation = hsl[1];
                record.targetLightness = hsl[2];
            }
        } else if (key == "tolerance") {
            ok = notchHueParseInt(value, record.tolerance);
        } else if (key == "method") {
            ok = notchHueParseInt(value, record.method);
        } else {
            ok = false;
        }
        if (!ok) {
            if (error.empty()) error = "unknown key or value " + key + "=" + value;
            return nullptr;
        }
    }
    return UZudColorChangeHueDlg::buildEngine(record);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeColourBlur(const ProbeKeys& keys, ProbeRunSetup&,
                                                         std::string& error) {
    ColorSpecifiedParams record = UZudColorSpecifiedDlg::staticRecord();
    for (const auto& [key, value] : keys) {
        std::vector<int32_t> v;
        bool ok = true;
        if (key == "record") {
            ok = notchHueRecordFile(value, record, error);
        } else if (key == "radius") {
            // An empty value has to be tested for itself: strtof would read nothing and leave end
            // on the terminator, which looks like a complete parse. The other test refuses
            // trailing text such as "2.5px".
            char* end = nullptr;
            const float r = std::strtof(value.c_str(), &end);
            ok = !value.empty() && *end == '\0';
            if (ok) record.radius = r;
        } else if (key == "colour") {
            // Both colour=, with three numbers, and cmyk=, with four, write to the same
            // record.colour. Components are on the 16-bit scale, 0 to 65535.
            ok = notchHueParseList(value, 3, 0, 65535, v);
            if (ok) record.colour.setRGB(v[0], v[1], v[2]);
        } else if (key == "cmyk") {
            ok = notchHueParseList(value, 4, 0, 65535, v);
            if (ok) record.colour.setCMYK(v[0], v[1], v[2], v[3]);
        } else {
            ok = false;
        }
        if (!ok) {
            if (error.empty()) error = "unknown key or value " + key + "=" + value;
            return nullptr;
        }
    }
    return UZudColorSpecifiedDlg::buildEngine(record);
}

}  // namespace

// The shared hue-shift template is instantiated here once for each of its two dialogs.
void registerProbeNotchHueCommands() {
    registerProbeCommandClass({"CFilterNotch", buildProbeNotch});
    registerProbeCommandClass(
        {"UZudColorChangeHueAllDlg", buildProbeHueShift<UZudColorChangeHueAllDlg>});
    registerProbeCommandClass(
        {"UZudColorChangeHueOneDlg", buildProbeHueShift<UZudColorChangeHueOneDlg>});
    registerProbeCommandClass({"UZudColorChangeHueDlg", buildProbeHueReplace});
    registerProbeCommandClass({"UZudColorSpecifiedDlg", buildProbeColourBlur});
}

}  // namespace engine_probe
