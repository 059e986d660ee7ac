// A scripted TWAIN source manager with one source, for the cases a real device cannot
// give. Script keys (all optional):
//   maker, family, product     the source identity texts
//   width, height, bpp, spp    the image; type = TWPT_* value; depth = ICAP_BITDEPTH
//   width2, height2            the size of every scan after the first
//   fill                       every 16-bit sample (else a pattern: row, column, sample)
//   units, xres, yres, frac    ICAP_UNITS and the resolution's whole and fraction parts
//   mechs                      bit mask of accepted ICAP_XFERMECH values (1 native, 2 file, 4
//   memory) preferred, strip           SETUPMEMXFER Preferred; rows per memory strip perrow, rows
//   BytesPerRow and Rows reported (overrides) late                       empty transfers after the
//   last rows before TWRC_XFERDONE cancel                     strip index answered with TWRC_CANCEL
//   (native: any) fail                       1: every triplet fails events                     what
//   the enabled source says at each event: scan, close, none images                     images
//   pending per scan dibwidth                   native DIB header width (a mismatch)
#include "imgcore/twain/fake_dsm/fake_dsm.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "imgcore/core/win_types.h"
#include "imgcore/twain/dsm_common/dsm_image.h"

namespace {

// Values stay as text and are parsed at each request, so a missing key takes the default of
// whichever call asks. Base 0 lets numbers be written as 0x10; text that is not a number reads as
// 0, not as the default.
struct FakeScript {
    std::map<std::string, std::string> keys;
    std::string text(const char* k, const char* def = "") const {
        auto it = keys.find(k);
        return it == keys.end() ? def : it->second;
    }
    long num(const char* k, long def) const {
        auto it = keys.find(k);
        return it == keys.end() ? def : std::strtol(it->second.c_str(), nullptr, 0);
    }
};

// Everything the source remembers between calls. `step` indexes `events`, `pending` holds back
// further events while images wait, and `nextRow`, `strips` and `lateLeft` track the memory
// transfer of the current image.
struct FakeState {
    FakeScript script;
    FakeTwainCounters counters{};
    // Condition code of the latest call, handed out by DAT_STATUS.
    TW_UINT16 cc = TWCC_SUCCESS;
    bool sourceOpen = false, enabled = false;
    int mech = TWSX_NATIVE;
    std::vector<std::string> events;
    size_t step = 0;
    int pending = 0;  // images waiting
    DsmImage image;
    int nextRow = 0, strips = 0, lateLeft = 0;
    int scans = 0, width = 0, height = 0;  // the current scan's size
};

// One instance serves both the TWAIN entry point and the FakeTwain_ functions, which is how a
// script reaches the source.
FakeState& fake() {
    static FakeState s;
    return s;
}

void fakeMakeImage() {
    FakeState& f = fake();
    DsmImage& img = f.image;
    img = DsmImage{};
    // The first scan uses "width"; later ones use "width2", falling back to "width" and then to 8.
    // `scans` must therefore be raised only after both sizes are read.
    f.width = int(f.script.num(f.scans ? "width2" : "width", f.script.num("width", 8)));
    f.height = int(f.script.num(f.scans ? "height2" : "height", f.script.num("height", 6)));
    ++f.scans;
    img.width = f.width;
    img.height = f.height;
    img.samples = int(f.script.num("spp", 3));
    const int bpp = int(f.script.num("bpp", 24));
    img.bitsPerSample = img.samples > 0 ? bpp / img.samples : 0;
    img.pixelType = int(f.script.num("type", img.samples == 3 ? TWPT_RGB : TWPT_GRAY));
    img.dpi = int(f.script.num("xres", 100));
    // Sizes outside 1 to 4096 get no pixel buffer, yet f.width and f.height already hold the
    // scripted values that DAT_IMAGEINFO reports.
    if (img.width <= 0 || img.height <= 0 || img.samples <= 0 || bpp <= 0 || img.width > 4096 ||
        img.height > 4096)
        return;
    img.bytes.assign(size_t(img.rowBytes()) * size_t(img.height), 0);
    const long fill = f.script.num("fill", -1);
    for (int y = 0; y < img.height; ++y) {
        uint8_t* r = img.bytes.data() + size_t(y) * img.rowBytes();
        if (img.bitsPerSample == 16) {
            for (int i = 0; i < img.width * img.samples; ++i) {
                // Row in the high byte, sample index in the low one: row 2, sample 5 is 0x0205.
                const uint16_t v = fill >= 0 ? uint16_t(fill) : uint16_t((y << 8) | (i & 0xFF));
                std::memcpy(r + 2 * i, &v, 2);
            }
        } else {
            // The 8-bit pattern steps by 16 per row and wraps at 256: row 2, byte 5 is 37.
            for (uint32_t i = 0; i < img.rowBytes(); ++i)
                r[i] = fill >= 0 ? uint8_t(fill) : uint8_t(y * 16 + i);
        }
    }
}

// Stores the reason for a later DAT_STATUS query and gives the return code, so callers can fail in
// one statement.
TW_UINT16 fakeFail(TW_UINT16 cc) {
    fake().cc = cc;
    return TWRC_FAILURE;
}

// An enumeration of the three items 0, value and 5, each as wide as its type says.
TW_HANDLE fakeEnumeration(TW_UINT16 type, TW_UINT32 current, TW_UINT32 value) {
    const size_t width = type == TWTY_INT8 || type == TWTY_UINT8     ? 1
                         : type == TWTY_INT32 || type == TWTY_UINT32 ? 4
                                                                     : 2;
    // The items start where ItemList does, so only the fields before it are copied from the struct
    // and the items follow at their own width.
    const size_t head = offsetof(TW_ENUMERATION, ItemList);
    TW_HANDLE h = twGlobalAlloc(head + 3 * width);
    auto* p = static_cast<uint8_t*>(twGlobalLock(h));
    TW_ENUMERATION e;
    e.ItemType = type;
    e.NumItems = 3;
    e.CurrentIndex = current;
    std::memcpy(p, static_cast<const void*>(&e), head);
    const TW_UINT32 items[3] = {0, value, 5};
    // Copies the first `width` bytes of each 32-bit item, which on a little-endian machine are its
    // low bytes.
    for (int i = 0; i < 3; ++i) std::memcpy(p + head + i * width, &items[i], width);
    return h;
}

// MSG_SET is accepted for the transfer mechanism alone; every other message is answered as a
// query, with the value in a new container.
TW_UINT16 fakeCapability(TW_UINT16 msg, TW_CAPABILITY& cap) {
    FakeState& f = fake();
    if (msg == MSG_SET) {
        TW_UINT32 v = 0;
        if (cap.Cap != ICAP_XFERMECH || !dsmReadOneValue(cap, v) || v > 2)
            return fakeFail(TWCC_BADCAP);
        // Counted before the mask is checked, so refused mechanisms show up too. The v > 2 test
        // above keeps the index inside setMech.
        ++f.counters.setMech[v];
        // With mechs=5 (binary 101), mechanisms 0 and 2 are accepted and 1 is refused.
        if (!(f.script.num("mechs", 7) & (1 << v))) return fakeFail(TWCC_BADVALUE);
        f.mech = int(v);
        return TWRC_SUCCESS;
    }
    TW_UINT32 value;
    switch (cap.Cap) {
        case ICAP_UNITS:
            value = TW_UINT32(f.script.num("units", TWUN_INCHES));
            break;
        case ICAP_PIXELFLAVOR:
            value = TW_UINT32(f.script.num("flavor", TWPF_CHOCOLATE));
            break;
        case ICAP_BITDEPTH:
            value = TW_UINT32(f.script.num("depth", f.image.bitsPerSample));
            break;
        case ICAP_XFERMECH:
            value = TW_UINT32(f.mech);
            break;
        default:
            return fakeFail(TWCC_BADCAP);
    }
    // The "enumtype" key switches the units answer to an enumeration. The default index 1 selects
    // the scripted value, which sits between 0 and 5.
    if (cap.Cap == ICAP_UNITS && f.script.keys.count("enumtype")) {
        cap.ConType = TWON_ENUMERATION;
        cap.hContainer = fakeEnumeration(TW_UINT16(f.script.num("enumtype", 0)),
                                         TW_UINT32(f.script.num("enumindex", 1)), value);
        return TWRC_SUCCESS;
    }
    cap.ConType = TWON_ONEVALUE;
    cap.hContainer = dsmOneValue(TWTY_UINT16, value);
    return TWRC_SUCCESS;
}

TW_UINT16 fakeEvent(TW_EVENT& ev) {
    FakeState& f = fake();
    ev.TWMessage = MSG_NULL;
    // Events wait while images are pending, so a new scan cannot replace the image in the middle
    // of its transfer.
    if (!f.enabled || f.pending) return TWRC_NOTDSEVENT;
    // Each call uses up one event, and an exhausted list keeps answering "close". With "scan,none"
    // the client sees MSG_XFERREADY, then, once the image is done, one call without an event, then
    // MSG_CLOSEDSREQ on every call.
    const std::string e = f.step < f.events.size() ? f.events[f.step++] : "close";
    if (e == "scan") {
        f.pending = int(f.script.num("images", 1));
        fakeMakeImage();
        f.nextRow = f.strips = 0;
        f.lateLeft = int(f.script.num("late", 0));
        ev.TWMessage = MSG_XFERREADY;
        return TWRC_DSEVENT;
    }
    if (e == "close") {
        ev.TWMessage = MSG_CLOSEDSREQ;
        return TWRC_DSEVENT;
    }
    return TWRC_NOTDSEVENT;
}

TW_UINT16 fakeMemXfer(TW_IMAGEMEMXFER& rec) {
    FakeState& f = fake();
    ++f.counters.memXfers;
    // `strips` counts the calls that got past this test: cancel=2 lets two through and cancels the
    // third. It does not advance on a cancel, so a repeated call is cancelled again.
    if (f.strips == f.script.num("cancel", -1)) return TWRC_CANCEL;
    ++f.strips;
    // All rows are out. With late=2 the last strip returned TWRC_SUCCESS; two empty successes
    // follow, then an empty TWRC_XFERDONE.
    if (f.nextRow >= f.image.height) {
        rec.Rows = rec.BytesWritten = 0;
        if (f.lateLeft > 0) {
            --f.lateLeft;
            return TWRC_SUCCESS;
        }
        return TWRC_XFERDONE;
    }
    const TW_UINT16 rc =
        dsmMemoryStrip(f.image, f.nextRow, int(f.script.num("strip", INT_MAX)), rec);
    // Applied after the copy, so these change only the reported numbers; the pixels and
    // BytesWritten stay those of the real strip.
    if (f.script.keys.count("perrow")) rec.BytesPerRow = TW_UINT32(f.script.num("perrow", 0));
    if (f.script.keys.count("rows")) rec.Rows = TW_UINT32(f.script.num("rows", 0));
    return rc == TWRC_XFERDONE && f.lateLeft > 0 ? TWRC_SUCCESS : rc;
}

// The checks run from general to specific: status, scripted failure, manager and identity calls,
// then calls that need an open source, and last those that need a pending image. A new triplet
// belongs behind the check for the state it requires.
TW_UINT16 fakeEntry(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat,
                    TW_UINT16 msg, TW_MEMREF data) {
    FakeState& f = fake();
    // Answered before the count and the reset of `cc`, so a status query neither shows in
    // `triplets` nor clears the code it reports.
    if (dat == DAT_STATUS) {
        static_cast<TW_STATUS*>(data)->ConditionCode = f.cc;
        return TWRC_SUCCESS;
    }
    ++f.counters.triplets;
    f.cc = TWCC_SUCCESS;
    if (origin) {
        std::memcpy(f.counters.appProduct, origin->ProductName, sizeof origin->ProductName);
        std::memcpy(f.counters.appMaker, origin->Manufacturer, sizeof origin->Manufacturer);
        f.counters.appProductLen = int(strnlen(origin->ProductName, sizeof origin->ProductName));
    }
    // Comes after the counters and the application's identity are recorded, so a test can inspect
    // both even when every triplet fails.
    if (f.script.num("fail", 0)) return fakeFail(TWCC_BUMMER);
    (void)dest;
    if (dg == DG_CONTROL && dat == DAT_PARENT) {
        ++(msg == MSG_OPENDSM ? f.counters.openDsm : f.counters.closeDsm);
        return TWRC_SUCCESS;
    }
    if (dg == DG_CONTROL && dat == DAT_IDENTITY) {
        auto* id = static_cast<TW_IDENTITY*>(data);
        // All three messages fill in the identity, but only MSG_OPENDS opens the source and puts
        // the mechanism back to native.
        if (msg == MSG_OPENDS || msg == MSG_GETDEFAULT || msg == MSG_USERSELECT) {
            id->Id = 7;
            twCopyStr(id->Manufacturer, f.script.text("maker", "Fake Corp").c_str());
            twCopyStr(id->ProductFamily, f.script.text("family", "Fake Scanners").c_str());
            twCopyStr(id->ProductName, f.script.text("product", "fake:0").c_str());
            if (msg == MSG_OPENDS) {
                ++f.counters.openDs;
                f.sourceOpen = true;
                f.mech = TWSX_NATIVE;
            }
            return TWRC_SUCCESS;
        }
        if (msg == MSG_CLOSEDS) {
            ++f.counters.closeDs;
            // Closing also disables the source and drops waiting images, so a reopened source
            // delivers no events until it is enabled again.
            f.sourceOpen = f.enabled = false;
            f.pending = 0;
            return TWRC_SUCCESS;
        }
        return fakeFail(TWCC_BADVALUE);
    }
    if (!f.sourceOpen) return fakeFail(TWCC_SEQERROR);
    if (dg == DG_CONTROL) {
        switch (dat) {
            case DAT_CAPABILITY:
                return fakeCapability(msg, *static_cast<TW_CAPABILITY*>(data));
            case DAT_USERINTERFACE:
                // Any message but MSG_ENABLEDS counts as disabling. Enabling restarts the event
                // list from its first entry but leaves `scans` alone, so a scan after re-enabling
                // still uses the second size.
                f.enabled = msg == MSG_ENABLEDS;
                ++(f.enabled ? f.counters.enableDs : f.counters.disableDs);
                if (f.enabled) {
                    std::stringstream ss(f.script.text("events", "scan"));
                    f.events.clear();
                    for (std::string e; std::getline(ss, e, ',');) f.events.push_back(e);
                    f.step = 0;
                }
                return TWRC_SUCCESS;
            case DAT_EVENT:
                return fakeEvent(*static_cast<TW_EVENT*>(data));
            case DAT_PENDINGXFERS: {
                auto* p = static_cast<TW_PENDINGXFERS*>(data);
                if (msg == MSG_ENDXFER && f.pending > 0) --f.pending;
                if (msg == MSG_RESET) f.pending = 0;
                // Further images of one scan are the same picture sent again, so only the transfer
                // position is rewound. With images=3 the first MSG_ENDXFER reports a Count of 2.
                if (f.pending) f.nextRow = f.strips = 0, f.lateLeft = int(f.script.num("late", 0));
                p->Count = TW_UINT16(f.pending);
                return TWRC_SUCCESS;
            }
            case DAT_SETUPMEMXFER: {
                auto* s = static_cast<TW_SETUPMEMXFER*>(data);
                const uint32_t rb = f.image.rowBytes();
                s->MinBufSize = rb;
                // Four rows unless scripted: 8 pixels of 24 bits make 24-byte rows and a preferred
                // size of 96.
                s->Preferred = TW_UINT32(f.script.num("preferred", long(rb) * 4));
                s->MaxBufSize = s->Preferred;
                return TWRC_SUCCESS;
            }
            default:
                return fakeFail(TWCC_BADVALUE);
        }
    }
    if (!f.pending) return fakeFail(TWCC_SEQERROR);
    switch (dat) {
        case DAT_IMAGEINFO: {
            auto* ii = static_cast<TW_IMAGEINFO*>(data);
            dsmImageInfo(f.image, *ii);
            // Script values replace those derived from the image, so the info can disagree with
            // the pixels: bpp=25 with spp=3 is reported as 25, while the image has 8 bits per
            // sample, 24 per pixel.
            ii->ImageWidth = f.width;
            ii->ImageLength = f.height;
            ii->BitsPerPixel = TW_INT16(f.script.num("bpp", 24));
            ii->SamplesPerPixel = TW_INT16(f.script.num("spp", 3));
            ii->PixelType = TW_INT16(f.script.num("type", f.image.pixelType));
            ii->XResolution = {TW_INT16(f.script.num("xres", 100)),
                               TW_UINT16(f.script.num("frac", 0))};
            ii->YResolution = {TW_INT16(f.script.num("yres", 100)),
                               TW_UINT16(f.script.num("frac", 0))};
            return TWRC_SUCCESS;
        }
        case DAT_IMAGENATIVEXFER: {
            ++f.counters.nativeXfers;
            auto* h = static_cast<TW_HANDLE*>(data);
            // A native transfer has no strips, so any "cancel" value from 0 up cancels it. The
            // call has been counted by then.
            if (f.script.num("cancel", -1) >= 0) return TWRC_CANCEL;
            *h = dsmNativeDib(f.image);
            // Only the header field changes; the rows keep the layout of the real width.
            if (*h && f.script.keys.count("dibwidth")) {
                auto* hdr = static_cast<BITMAPINFOHEADER*>(twGlobalLock(*h));
                hdr->biWidth = int32_t(f.script.num("dibwidth", 0));
            }
            return TWRC_XFERDONE;
        }
        case DAT_IMAGEMEMXFER:
            return fakeMemXfer(*static_cast<TW_IMAGEMEMXFER*>(data));
        default:
            return fakeFail(TWCC_BADVALUE);
    }
}

}  // namespace

extern "C" {

// Exported under the name a TWAIN client looks up in a source manager module.
__attribute__((visibility("default"))) TW_UINT16 DSM_Entry(TW_IDENTITY* origin, TW_IDENTITY* dest,
                                                           TW_UINT32 dg, TW_UINT16 dat,
                                                           TW_UINT16 msg, TW_MEMREF data) {
    return fakeEntry(origin, dest, dg, dat, msg, data);
}

__attribute__((visibility("default"))) void FakeTwain_Configure(const char* script) {
    FakeState& f = fake();
    // Clears counters, image and open state along with the old script. The object is assigned in
    // place, so a counters pointer fetched earlier stays valid and shows zeros.
    f = FakeState{};
    std::stringstream ss(script ? script : "");
    for (std::string item; std::getline(ss, item, ';');) {
        const auto eq = item.find('=');
        // Splits at the first '=', so a value may contain more of them. Items without '=' are
        // ignored, and a repeated key keeps its last value.
        if (eq != std::string::npos) f.script.keys[item.substr(0, eq)] = item.substr(eq + 1);
    }
}

__attribute__((visibility("default"))) const FakeTwainCounters* FakeTwain_Counters() {
    // Points at the live counters, not a copy: later calls show through the same pointer.
    return &fake().counters;
}
}
