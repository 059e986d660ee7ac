// Our TWAIN source manager on SANE: its single entry point serves the triplets the
// client sends. The devices are SANE's; a scan reads the whole image before the source
// announces it. SANE is started at the first opening of the manager and ended once, when
// the process ends: the client loads and frees the module for every command, and SANE's
// backends are not made to be started again (some free their device lists in sane_exit
// and free them once more at the next start). Environment settings drive it without a user:
//   IMGCORE_TWAIN_AUTO    actions the source takes while enabled: scan, cancel (scan, then
//                         cancel the transfer), close; "close" once the list is used up
//   IMGCORE_TWAIN_SANE    SANE options set before each scan: name=value,...
//   IMGCORE_TWAIN_DEVICE  the device opened (else the profile's choice, else the first)
//   IMGCORE_TWAIN_SELECT  the device the selection dialog picks by itself
#include <dlfcn.h>
#include <link.h>
#include <sane/sane.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "imgcore/twain/dsm_common/dsm_image.h"
#include "imgcore/twain/sane_dsm/sane_dsm_ui.h"
#include "imgcore/twain/sane_dsm/sane_frame.h"
#include "imgcore/twain/twain_config.h"

namespace {

// Memory transfer strips: small enough that the strip and the client's band stay in cache.
constexpr uint32_t kStripBytes = 128 * 1024;

std::string saneEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::vector<std::string> saneSplit(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= text.size() && !text.empty()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string saneModulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&saneModulePath), &info) && info.dli_fname)
        return info.dli_fname;
    return DSM_FILE_NAME;
}

// libsane and its backends keep some set-up (configuration paths) in static memory that
// sane_exit leaves; once used they stay loaded, so unloading them cannot orphan it.
int saneKeepOne(dl_phdr_info* info, size_t, void* count) {
    const std::string path = info->dlpi_name ? info->dlpi_name : "";
    if (path.find("libsane") != std::string::npos) {
        if (void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
        ++*static_cast<size_t*>(count);
    }
    return 0;
}

// The number of SANE libraries (libsane and its backends) loaded now.
size_t saneKeepLoaded() {
    size_t count = 0;
    dl_iterate_phdr(&saneKeepOne, &count);
    return count;
}

void saneEndAtExit();

// Keeps this module (and the SANE session in it) loaded when the client frees it.
void saneKeepSelfLoaded() {
    if (void* self = dlopen(saneModulePath().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
        dlclose(self);
}

// One device as SANE described it, copied: SANE's own list lasts only until its next call.
struct SaneDevice {
    std::string name, vendor, model;
};

class SaneManager {
  public:
    // Once, at process end.
    void end() {
        // A source window left by a client that never closed down may outlive the
        // application; Qt can no longer take it down then.
        if (m_window && !saneDialogsPossible()) (void)m_window.release();
        closeSource();
        if (m_saneUp) sane_exit();
        m_saneUp = m_open = false;
    }

    TW_UINT16 entry(TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
        if (dat == DAT_STATUS && msg == MSG_GET && data) {
            static_cast<TW_STATUS*>(data)->ConditionCode = m_cc;
            m_cc = TWCC_SUCCESS;
            return TWRC_SUCCESS;
        }
        m_cc = TWCC_SUCCESS;
        if (!data) return fail(TWCC_BADVALUE);
        if (!dest || dat == DAT_IDENTITY) return manager(dat, msg, data);
        if (!m_device) return fail(TWCC_SEQERROR);
        return dg == DG_IMAGE ? image(dat, msg, data) : control(dat, msg, data);
    }

  private:
    TW_UINT16 fail(TW_UINT16 cc) {
        m_cc = cc;
        return TWRC_FAILURE;
    }

    // Every device SANE finds now; each call asks the backends again.
    std::vector<SaneDevice> devices() {
        std::vector<SaneDevice> found;
        const SANE_Device** list = nullptr;
        if (m_saneUp && sane_get_devices(&list, SANE_TRUE) == SANE_STATUS_GOOD && list)
            for (int i = 0; list[i]; ++i) {
                const SANE_Device& d = *list[i];
                if (d.name && *d.name)
                    found.push_back({d.name, d.vendor ? d.vendor : "SANE", d.model ? d.model : ""});
            }
        orderEnd();  // the backends are loaded now
        return found;
    }

    // The device asked for (setting, else profile) when present, else the first; null: none.
    static const SaneDevice* defaultDevice(const std::vector<SaneDevice>& found) {
        std::string name = saneEnv("IMGCORE_TWAIN_DEVICE");
        if (name.empty()) name = twainProfileString("Twain", "Default Device");
        for (const auto& d : found)
            if (d.name == name) return &d;
        return found.empty() ? nullptr : &found.front();
    }

    static void describe(const SaneDevice& device, TW_IDENTITY& id) {
        id.Id = 1;
        id.ProtocolMajor = 1;
        id.ProtocolMinor = 9;
        id.SupportedGroups = DG_CONTROL | DG_IMAGE;
        twCopyStr(id.Manufacturer, device.vendor.c_str());
        twCopyStr(id.ProductFamily, (device.model.empty() ? device.name : device.model).c_str());
        twCopyStr(id.ProductName, device.name.c_str());
    }

    TW_UINT16 manager(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
        if (dat == DAT_PARENT && msg == MSG_OPENDSM) {
            if (!m_saneUp) {
                SANE_Int version = 0;
                if (sane_init(&version, nullptr) != SANE_STATUS_GOOD) return fail(TWCC_BUMMER);
                m_saneUp = true;
                saneKeepSelfLoaded();
                orderEnd();
            }
            m_open = true;
            return TWRC_SUCCESS;
        }
        if (dat == DAT_PARENT && msg == MSG_CLOSEDSM) {
            closeSource();
            m_open = false;
            return TWRC_SUCCESS;
        }
        if (dat != DAT_IDENTITY || !m_open) return fail(TWCC_SEQERROR);
        auto* id = static_cast<TW_IDENTITY*>(data);
        switch (msg) {
            case MSG_GETDEFAULT: {
                const auto found = devices();
                const SaneDevice* device = defaultDevice(found);
                if (!device) return fail(TWCC_NODS);
                describe(*device, *id);
                return TWRC_SUCCESS;
            }
            case MSG_USERSELECT:
                return select(*id);
            case MSG_OPENDS:
                return openSource(*id);
            case MSG_CLOSEDS:
                closeSource();
                return TWRC_SUCCESS;
            default:
                return fail(TWCC_BADVALUE);
        }
    }

    TW_UINT16 select(TW_IDENTITY& id) {
        const auto found = devices();
        if (found.empty()) return fail(TWCC_NODS);
        std::vector<std::string> names;
        for (const auto& d : found) names.push_back(d.name);
        int chosen = -1;
        const std::string wanted = saneEnv("IMGCORE_TWAIN_SELECT");
        if (!wanted.empty()) {
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == wanted) chosen = int(i);
            if (chosen < 0) return fail(TWCC_NODS);
        } else if (saneDialogsPossible()) {
            const int at = int(defaultDevice(found) - found.data());
            chosen = saneChooseDevice(names, at);
            if (chosen < 0) return TWRC_CANCEL;
        } else {
            return TWRC_CANCEL;
        }
        twainWriteProfileString("Twain", "Default Source", saneModulePath());
        twainWriteProfileString("Twain", "Default Device", names[size_t(chosen)]);
        describe(found[size_t(chosen)], id);
        return TWRC_SUCCESS;
    }

    TW_UINT16 openSource(TW_IDENTITY& id) {
        if (m_device) return fail(TWCC_SEQERROR);
        const auto found = devices();
        const SaneDevice* device = defaultDevice(found);
        if (!device || sane_open(device->name.c_str(), &m_device) != SANE_STATUS_GOOD) {
            m_device = nullptr;
            return fail(TWCC_NODS);
        }
        orderEnd();
        m_name = device->name;
        describe(*device, id);
        m_mech = TWSX_NATIVE;
        return TWRC_SUCCESS;
    }

    // SANE ends at process end ahead of the static objects of the SANE libraries loaded by
    // then (C++ backends tear down their tables in sane_exit): exit handlers run last-ordered
    // first, so the end is ordered again whenever more of them were loaded.
    void orderEnd() {
        const size_t loaded = saneKeepLoaded();
        if (loaded > m_endOrdered && std::atexit(&saneEndAtExit) == 0) m_endOrdered = loaded;
    }

    void closeSource() {
        m_window.reset();
        m_enabled = false;
        dropImage();
        if (m_device) sane_close(m_device);
        m_device = nullptr;
    }

    void dropImage() {
        m_ready = false;
        m_cancel = false;
        m_image = DsmImage{};
        m_nextRow = 0;
    }

    // Scans one image; the next event announces it (or a close request on failure).
    void scan(bool cancelTransfer) {
        dropImage();
        std::string error;
        SaneFrame frame;
        if (!saneApplyOptions(m_device, saneEnv("IMGCORE_TWAIN_SANE"), &error) ||
            saneReadFrame(m_device, frame) != SANE_STATUS_GOOD) {
            m_event = MSG_CLOSEDSREQ;
            return;
        }
        m_image.width = frame.width;
        m_image.height = frame.height;
        m_image.bitsPerSample = frame.depth;
        m_image.samples = frame.samples;
        m_image.dpi = frame.dpi;
        m_image.pixelType = frame.samples == 3 ? TWPT_RGB : frame.depth == 1 ? TWPT_BW : TWPT_GRAY;
        m_image.bytes = std::move(frame.bytes);
        m_ready = true;
        m_cancel = cancelTransfer;
        m_event = MSG_XFERREADY;
    }

    void nextAction() {
        const std::string action = m_step < m_actions.size() ? m_actions[m_step++] : "close";
        if (action == "scan" || action == "cancel") {
            scan(action == "cancel");
        } else {
            m_event = MSG_CLOSEDSREQ;
        }
    }

    TW_UINT16 capability(TW_UINT16 msg, TW_CAPABILITY& cap) {
        if (msg == MSG_SET) {
            TW_UINT32 v = 0;
            if (cap.Cap != ICAP_XFERMECH || !dsmReadOneValue(cap, v)) return fail(TWCC_BADCAP);
            if (v != TWSX_NATIVE && v != TWSX_MEMORY) return fail(TWCC_BADVALUE);
            m_mech = int(v);
            return TWRC_SUCCESS;
        }
        if (msg != MSG_GET && msg != MSG_GETCURRENT) return fail(TWCC_BADVALUE);
        TW_UINT32 value;
        switch (cap.Cap) {
            case ICAP_XFERMECH:
                value = TW_UINT32(m_mech);
                break;
            case ICAP_UNITS:
                value = TWUN_INCHES;
                break;
            case ICAP_PIXELFLAVOR:
                value = TWPF_VANILLA;  // SANE's line art: 1 is black
                break;
            case ICAP_BITDEPTH:
                value = TW_UINT32(m_ready ? m_image.bitsPerSample : 8);
                break;
            default:
                return fail(TWCC_BADCAP);
        }
        cap.ConType = TWON_ONEVALUE;
        cap.hContainer = dsmOneValue(TWTY_UINT16, value);
        return cap.hContainer ? TWRC_SUCCESS : fail(TWCC_LOWMEMORY);
    }

    TW_UINT16 control(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
        switch (dat) {
            case DAT_CAPABILITY:
                return capability(msg, *static_cast<TW_CAPABILITY*>(data));
            case DAT_USERINTERFACE:
                if (msg == MSG_ENABLEDS) return enable(*static_cast<TW_USERINTERFACE*>(data));
                if (msg == MSG_DISABLEDS) {
                    m_window.reset();
                    m_enabled = false;
                    m_event = 0;
                    return TWRC_SUCCESS;
                }
                return fail(TWCC_BADVALUE);
            case DAT_EVENT: {
                auto* ev = static_cast<TW_EVENT*>(data);
                ev->TWMessage = MSG_NULL;
                if (!m_enabled) return TWRC_NOTDSEVENT;
                if (!m_event && m_scripted && !m_ready) nextAction();
                if (!m_event) return TWRC_NOTDSEVENT;
                ev->TWMessage = m_event;
                m_event = 0;
                return TWRC_DSEVENT;
            }
            case DAT_PENDINGXFERS: {
                auto* p = static_cast<TW_PENDINGXFERS*>(data);
                if (msg == MSG_ENDXFER || msg == MSG_RESET) dropImage();
                p->Count = m_ready ? 1 : 0;
                return TWRC_SUCCESS;
            }
            case DAT_SETUPMEMXFER: {
                auto* s = static_cast<TW_SETUPMEMXFER*>(data);
                const uint32_t rb = m_image.rowBytes();
                if (!m_ready || rb == 0) return fail(TWCC_SEQERROR);
                s->MinBufSize = rb;
                s->Preferred = std::max<uint32_t>(rb, kStripBytes / rb * rb);
                s->MaxBufSize = s->Preferred;
                return TWRC_SUCCESS;
            }
            default:
                return fail(TWCC_BADVALUE);
        }
    }

    TW_UINT16 enable(const TW_USERINTERFACE& ui) {
        m_enabled = true;
        m_event = 0;
        m_actions = saneSplit(saneEnv("IMGCORE_TWAIN_AUTO"));
        m_step = 0;
        m_scripted = !m_actions.empty() || !saneDialogsPossible();
        if (!m_scripted) {
            // The module stays loaded (SANE is up), so Qt may keep objects made by its code
            // (deferred deletions, slot objects) after the window goes.
            m_window = std::make_unique<SaneSourceWindow>(
                m_name, ui.hParent, [this] { scan(false); }, [this] { m_event = MSG_CLOSEDSREQ; });
            m_window->show();
        }
        return TWRC_SUCCESS;
    }

    TW_UINT16 image(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
        if (msg != MSG_GET) return fail(TWCC_BADVALUE);
        if (!m_ready) return fail(TWCC_SEQERROR);
        switch (dat) {
            case DAT_IMAGEINFO:
                dsmImageInfo(m_image, *static_cast<TW_IMAGEINFO*>(data));
                return TWRC_SUCCESS;
            case DAT_IMAGENATIVEXFER: {
                auto* out = static_cast<TW_HANDLE*>(data);
                *out = nullptr;
                if (m_mech != TWSX_NATIVE) return fail(TWCC_SEQERROR);
                if (m_cancel) return TWRC_CANCEL;
                *out = dsmNativeDib(m_image);
                return *out ? TWRC_XFERDONE : fail(TWCC_LOWMEMORY);
            }
            case DAT_IMAGEMEMXFER: {
                if (m_mech != TWSX_MEMORY) return fail(TWCC_SEQERROR);
                if (m_cancel) return TWRC_CANCEL;
                return dsmMemoryStrip(m_image, m_nextRow, INT_MAX,
                                      *static_cast<TW_IMAGEMEMXFER*>(data));
            }
            default:
                return fail(TWCC_BADVALUE);
        }
    }

    bool m_saneUp = false;    // from the first opening of the manager to the process's end
    bool m_open = false;      // the client opened the manager (MSG_OPENDSM)
    size_t m_endOrdered = 0;  // SANE libraries loaded when the end was last ordered
    SANE_Handle m_device = nullptr;
    std::string m_name;
    bool m_enabled = false;
    bool m_scripted = false;
    std::vector<std::string> m_actions;
    size_t m_step = 0;
    std::unique_ptr<SaneSourceWindow> m_window;
    TW_UINT16 m_event = 0;  // announced at the next event
    TW_UINT16 m_cc = TWCC_SUCCESS;
    int m_mech = TWSX_NATIVE;
    bool m_ready = false;   // an image waits for transfer
    bool m_cancel = false;  // the transfer of this image is cancelled
    DsmImage m_image;
    int m_nextRow = 0;
};

SaneManager& saneManager() {
    static SaneManager manager;
    return manager;
}

void saneEndAtExit() {
    saneManager().end();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(
    TW_IDENTITY*, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    return saneManager().entry(dest, dg, dat, msg, data);
}
