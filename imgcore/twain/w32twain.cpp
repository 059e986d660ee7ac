/*
 * Drives a TWAIN source manager, loaded from a shared module, through a ladder of states:
 * PRE_SESSION, DSM_LOADED, DSM_OPEN, SOURCE_OPEN, SOURCE_ENABLED, TRANSFER_READY and TRANSFERRING.
 * Requests go through dsmCall (to the manager) or dsCall (to the source), which read the return
 * code and move m_state to match. The other methods test m_state before acting, so a call made in
 * the wrong state mostly does nothing. The states' numeric order matters: they are compared with <
 * and >, and closeDownTo steps down by one.
 */
#include "imgcore/twain/w32twain.h"

#include <dlfcn.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/formats/common/jq_stdio.h"
#include "imgcore/twain/twain_config.h"
#include "imgcore/twain/twain_lib.h"

namespace {

// One flag for all W32Twain objects: the first pump to see it consumes it. It is atomic, so
// another thread may set it.
std::atomic<bool> twainQuitPosted{false};

void twainFillTemplate(TW_IDENTITY& id) {
    id = TW_IDENTITY{};
    id.Version.MajorNum = 1;
    id.Version.Language = 13;
    id.Version.Country = 81;
    twCopyStr(id.Version.Info, "<?>");
    id.ProtocolMajor = 1;
    id.ProtocolMinor = 6;
    id.SupportedGroups = DG_CONTROL | DG_IMAGE;
    twCopyStr(id.Manufacturer, "<?>");
    twCopyStr(id.ProductFamily, "<?>");
    twCopyStr(id.ProductName, "<?>");
}

bool twainContainsNoCase(const std::string& text, const char* word) {
    std::string a = text, b = word;
    // tolower is undefined for negative values, which bytes above 127 become where char is signed,
    // hence the cast.
    for (auto& c : a) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : b) c = char(std::tolower(static_cast<unsigned char>(c)));
    return a.find(b) != std::string::npos;
}

// Opens the manager module; null when it or its entry point is missing.
void* twainOpenModule(DSMENTRYPROC* entry) {
    const std::string path = W32Twain::dsmPath();
    void* m = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m) return nullptr;
    auto* f = reinterpret_cast<DSMENTRYPROC>(dlsym(m, DSM_ENTRY_NAME));
    if (!f) {
        dlclose(m);
        return nullptr;
    }
    // entry is written only on success. The caller owns the returned module and must dlclose it.
    if (entry) *entry = f;
    return m;
}

}  // namespace

W32Twain::W32Twain() {
    twainFillTemplate(m_app);
    m_ui.ShowUI = 1;
    m_ui.ModalUI = 0;
}

W32Twain::~W32Twain() {
    releaseTransfer();
    // Only a merely loaded module is released here; a manager or source still open has to be taken
    // down with closeDownTo beforehand.
    if (m_state == DSM_LOADED) unloadDSM();
}

std::string W32Twain::dsmPath() {
    std::string dir;
    if (const char* env = std::getenv("IMGCORE_TWAIN_DIR"); env && *env) {
        dir = env;
    } else {
        Dl_info info{};
        // Without the environment setting, the manager is looked for beside the binary that
        // contains this code: /opt/app/lib.so gives /opt/app/twain_32.so. If that lookup fails
        // too, dir stays empty and dlopen gets the bare file name, which it seeks on its own
        // search path.
        if (dladdr(reinterpret_cast<void*>(&twainOpenModule), &info) && info.dli_fname) {
            dir = info.dli_fname;
            const auto slash = dir.rfind('/');
            dir = slash == std::string::npos ? "." : dir.substr(0, slash);
        }
    }
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir + DSM_FILE_NAME;
}

int W32Twain::isAvailable() {
    // A negative value means not yet probed. The probe loads and unloads the module once, loadDSM
    // records the outcome, and later calls answer from it, so a manager installed afterwards goes
    // unnoticed until a loadDSM succeeds.
    if (m_available < 0) {
        if (m_state == PRE_SESSION && loadDSM()) unloadDSM();
        if (m_available < 0) m_available = 0;
    }
    return m_available;
}

int W32Twain::loadDSM() {
    // An already loaded module counts as success and is not opened again, so one dlclose is enough
    // to release it.
    if (m_state != PRE_SESSION) return m_state >= DSM_LOADED;
    m_module = twainOpenModule(&m_entry);
    if (!m_module) {
        m_entry = nullptr;
        m_available = 0;
        return 0;
    }
    m_available = 1;
    m_state = DSM_LOADED;
    return 1;
}

int W32Twain::unloadDSM() {
    if (m_state != DSM_LOADED) return 0;
    dlclose(m_module);
    m_module = nullptr;
    m_entry = nullptr;
    m_state = PRE_SESSION;
    return 1;
}

bool W32Twain::dsmCall(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    if (!m_entry) {
        m_rc = TWRC_FAILURE;
        m_cc = TWCC_BUMMER;
    } else {
        // The null destination addresses the manager itself. The condition code is fetched
        // straight after the call, while it still belongs to it, and m_rc keeps the result of the
        // real request.
        m_rc = m_entry(&m_app, nullptr, dg, dat, msg, data);
        TW_STATUS st;
        m_cc = m_entry(&m_app, nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &st) == TWRC_SUCCESS
                   ? st.ConditionCode
                   : TWCC_BUMMER;
    }
    if (m_rc == TWRC_SUCCESS) {
        if (msg == MSG_OPENDSM) m_state = DSM_OPEN;
        if (msg == MSG_CLOSEDSM) m_state = DSM_LOADED;
        if (msg == MSG_OPENDS) m_state = SOURCE_OPEN;
    } else if (m_rc == TWRC_FAILURE && !m_closingDown) {
        throw TwainLIB::Err(IXERR_TWAIN);
    }
    return m_rc == TWRC_SUCCESS;
}

bool W32Twain::dsCall(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    if (!m_entry) {
        m_rc = TWRC_FAILURE;
        m_cc = TWCC_BUMMER;
        return false;
    }
    // Unlike dsmCall, a failure here does not throw; callers look at the result, m_rc or m_state.
    m_rc = m_entry(&m_app, &m_source, dg, dat, msg, data);
    TW_STATUS st;
    m_cc = m_entry(&m_app, &m_source, DG_CONTROL, DAT_STATUS, MSG_GET, &st) == TWRC_SUCCESS
               ? st.ConditionCode
               : TWCC_BUMMER;
    const bool ok = m_rc == TWRC_SUCCESS;
    if (dg == DG_CONTROL) {
        // Tested ahead of the ok branches because a handled event returns TWRC_DSEVENT, not
        // TWRC_SUCCESS.
        if (dat == DAT_EVENT && msg == MSG_PROCESSEVENT) {
            const auto* ev = static_cast<const TW_EVENT*>(data);
            if (ev->TWMessage == MSG_XFERREADY) m_state = TRANSFER_READY;
            if (ev->TWMessage == MSG_CLOSEDSREQ) m_state = SOURCE_ENABLED;
        } else if (ok && msg == MSG_CLOSEDS) {
            m_state = DSM_OPEN;
        } else if (ok && dat == DAT_PENDINGXFERS && msg == MSG_RESET) {
            m_state = SOURCE_ENABLED;
        } else if (ok && msg == MSG_ENDXFER) {
            // A Count of 2 leaves the next image ready; 0 means the source is merely enabled
            // again.
            m_state =
                static_cast<const TW_PENDINGXFERS*>(data)->Count ? TRANSFER_READY : SOURCE_ENABLED;
        } else if (ok && msg == MSG_DISABLEDS) {
            m_state = SOURCE_OPEN;
        } else if (ok && msg == MSG_ENABLEDS) {
            m_state = SOURCE_ENABLED;
        }
    } else if (dg == DG_IMAGE && msg == MSG_GET &&
               (dat == DAT_IMAGEMEMXFER || dat == DAT_IMAGENATIVEXFER)) {
        // A strip that returns TWRC_SUCCESS keeps TRANSFER_READY, so memXfer can be called for the
        // next one. Done and cancelled both move to TRANSFERRING, which MSG_ENDXFER has to end.
        m_state = (m_rc == TWRC_XFERDONE || m_rc == TWRC_CANCEL) ? TRANSFERRING : TRANSFER_READY;
    }
    return ok;
}

int W32Twain::openDSM(HWND window) {
    if (m_state < DSM_OPEN && loadDSM()) {
        // The manager expects the address of a window handle, so a local copy is passed.
        HWND parent = window;
        dsmCall(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent);
    }
    return m_state > DSM_LOADED;
}

int W32Twain::closeDSM(HWND window) {
    if (m_state > DSM_LOADED) {
        disableDS();
        closeDS();
        HWND parent = window;
        dsmCall(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent);
    }
    return m_state < DSM_OPEN;
}

int W32Twain::selectSource(HWND window) {
    TW_IDENTITY id;
    if (!openDSM(window)) return 0;
    const std::string source = twainProfileString("Twain", "Default Source");
    // When the profile names an existing source, the current default is read into id first, so the
    // selection starts from it.
    if (!source.empty() && twainContainsNoCase(source, "twain_32") && fileExists(source.c_str()))
        dsmCall(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &id);
    // The manager keeps the choice as its default; later opens ask for that.
    return dsmCall(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &id) ? 1 : 0;
}

int W32Twain::openDS() {
    if (m_state != DSM_OPEN) return m_state == SOURCE_OPEN;
    // The cleared record asks for the manager's default source; the call fills it in, and
    // checkSpecialSource needs the names from it.
    m_source = TW_IDENTITY{};
    dsmCall(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_source);
    checkSpecialSource();
    return m_state == SOURCE_OPEN;
}

int W32Twain::closeDS() {
    if (m_state > DSM_OPEN) {
        disableDS();
        dsCall(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source);
    }
    return m_state < SOURCE_OPEN;
}

int W32Twain::enableDS(HWND window) {
    if (m_state == SOURCE_OPEN) {
        m_ui.ShowUI = 1;
        m_ui.hParent = window;
        dsCall(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &m_ui);
    }
    // A refusal shows only as 0, since dsCall does not throw; pumpMessages then answers 0 at once.
    return m_state == SOURCE_ENABLED;
}

int W32Twain::disableDS() {
    if (m_state == SOURCE_ENABLED) dsCall(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &m_ui);
    return m_state < SOURCE_ENABLED;
}

int W32Twain::processEvent(MSG* msg, bool closeOnRequest) {
    if (m_state != SOURCE_ENABLED) return 0;
    TW_EVENT ev;
    ev.pEvent = msg;
    dsCall(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &ev);
    // m_rc is read directly, because dsCall gives false for TWRC_DSEVENT.
    if (m_rc != TWRC_DSEVENT) return 0;
    if (ev.TWMessage == MSG_XFERREADY) return 1;
    if (ev.TWMessage == MSG_CLOSEDSREQ) {
        // dsCall has set SOURCE_ENABLED for this request, so closeDS can disable the source before
        // closing it. pumpMessages passes false and leaves the closing to its caller.
        if (closeOnRequest) closeDS();
        return 2;
    }
    return 3;
}

int W32Twain::pumpMessages(HWND window) {
    if (m_state != SOURCE_ENABLED) return 0;
    // The host's events run in a nested loop; after each round the source is asked for
    // a pending transfer or close request, as a Windows source posts them.
    for (;;) {
        MSG msg;
        msg.hwnd = window;
        runHostEvents();
        // exchange clears the flag, so one postQuit ends one wait.
        if (twainQuitPosted.exchange(false)) msg.message = WM_QUIT;
        if (msg.message == WM_QUIT) return 0;
        switch (processEvent(&msg, false)) {
            case 1:
                return 1;
            case 2:
                return 0;
            default:
                break;
        }
        // Handlers run by runHostEvents may have closed or disabled the source; without this test
        // the loop would never end.
        if (m_state != SOURCE_ENABLED) return 0;
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // the host is idle: no spin
    }
}

void W32Twain::postQuit() {
    twainQuitPosted = true;
}

int W32Twain::supportedXferModes() {
    m_supported = 0;
    // Support is found by setting each mechanism in turn, which leaves the source on the last one
    // it accepted. setXferMode must be called afterwards. A source that refuses only file gives
    // XFER_NATIVE | XFER_MEMORY.
    if (setCapOneValue(ICAP_XFERMECH, TWSX_NATIVE)) m_supported |= XFER_NATIVE;
    if (setCapOneValue(ICAP_XFERMECH, TWSX_MEMORY)) m_supported |= XFER_MEMORY;
    if (setCapOneValue(ICAP_XFERMECH, TWSX_FILE)) m_supported |= XFER_FILE;
    return m_supported;
}

int W32Twain::setXferMode(int mode) {
    TW_UINT16 value;
    switch (mode) {
        case XFER_NATIVE:
            value = TWSX_NATIVE;
            break;
        case XFER_MEMORY:
            value = TWSX_MEMORY;
            break;
        case XFER_FILE:
            value = TWSX_FILE;
            break;
        default:
            return 0;
    }
    if (!setCapOneValue(ICAP_XFERMECH, value)) return 0;
    // Recorded only once the source has accepted the value, so m_mech keeps the earlier mode after
    // a refusal.
    m_mech = mode;
    return mode;
}

int W32Twain::nativeXfer(TW_HANDLE& out) {
    out = nullptr;
    if (m_state != TRANSFER_READY) throw TwainLIB::Err(IXERR_TWAIN);
    TW_HANDLE h = nullptr;
    dsCall(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &h);
    if (m_rc == TWRC_XFERDONE) {
        // Ownership of the block passes to the caller, who frees it with twGlobalFree. On the
        // other paths it is freed here, a null handle included.
        out = h;
        return 1;
    }
    twGlobalFree(h);
    if (m_rc == TWRC_CANCEL) throw TwainLIB::Err(IXERR_INTERRUPTED);
    throw TwainLIB::Err(IXERR_TWAIN);
}

int W32Twain::memXfer(TW_IMAGEMEMXFER& rec) {
    if (m_state != TRANSFER_READY) throw TwainLIB::Err(IXERR_TWAIN);
    dsCall(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &rec);
    // TWRC_SUCCESS means more strips follow and TWRC_XFERDONE marks the last; the caller can tell
    // them apart by the state.
    if (m_rc == TWRC_SUCCESS || m_rc == TWRC_XFERDONE) return 1;
    if (m_rc == TWRC_CANCEL) throw TwainLIB::Err(IXERR_INTERRUPTED);
    throw TwainLIB::Err(IXERR_TWAIN);
}

int W32Twain::setupMemXfer(TW_SETUPMEMXFER& rec) {
    rec = TW_SETUPMEMXFER{};
    return dsCall(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &rec);
}

int W32Twain::endXfer(int& count) {
    count = 0;
    if (m_state == TRANSFERRING) {
        m_pending = TW_PENDINGXFERS{};
        if (dsCall(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &m_pending)) count = m_pending.Count;
    }
    // Non-zero when another image waits. count stays 0 when no transfer was under way or the
    // source refused.
    return m_state == TRANSFER_READY;
}

int W32Twain::resetXfers() {
    if (m_state == TRANSFERRING) {
        m_pending = TW_PENDINGXFERS{};
        dsCall(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &m_pending);
    }
    // Not an else: ending the current transfer with 2 more pending lands in TRANSFER_READY, and
    // the reset then drops those 2 and reaches SOURCE_ENABLED.
    if (m_state == TRANSFER_READY) {
        m_pending = TW_PENDINGXFERS{};
        dsCall(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &m_pending);
    }
    return m_state < TRANSFER_READY;
}

int W32Twain::skipXfer() {
    return resetXfers();
}

uint32_t W32Twain::getCapValue(TW_UINT16 cap, TW_UINT16 msg) {
    TW_CAPABILITY c;
    c.Cap = cap;
    c.ConType = TWON_ONEVALUE;
    // A failed query gives 0, which cannot be told from a capability whose value is 0.
    if (!dsCall(DG_CONTROL, DAT_CAPABILITY, msg, &c) || !c.hContainer) return 0;
    uint32_t value = 0;
    const uint64_t size = twGlobalSize(c.hContainer);
    const auto* p = static_cast<const uint8_t*>(twGlobalLock(c.hContainer));
    // The source may answer with another container type than the one asked for, so ConType is read
    // back, and the block's size is checked before copying.
    if (c.ConType == TWON_ONEVALUE && size >= sizeof(TW_ONEVALUE)) {
        TW_ONEVALUE one;
        std::memcpy(&one, p, sizeof one);
        // Keeps the low 16 bits: an Item of 0x00010002 gives 2.
        value = one.Item & 0xFFFF;
    } else if (c.ConType == TWON_ENUMERATION && size >= offsetof(TW_ENUMERATION, ItemList)) {
        TW_ENUMERATION e;
        std::memcpy(static_cast<void*>(&e), p, offsetof(TW_ENUMERATION, ItemList));
        const uint8_t* items = p + offsetof(TW_ENUMERATION, ItemList);
        const uint64_t room = size - offsetof(TW_ENUMERATION, ItemList);
        auto itemAt = [&](uint64_t width) -> const uint8_t* {
            // Worked out in 64 bits so that a large index cannot wrap. Index 3 of 2-byte items
            // starts at byte 6 and needs 8 bytes of room; an index outside the list or the block
            // gives null, and value stays 0.
            const uint64_t at = uint64_t(e.CurrentIndex) * width;
            return e.CurrentIndex < e.NumItems && at + width <= room ? items + at : nullptr;
        };
        const uint8_t* q = nullptr;
        switch (e.ItemType) {
            case TWTY_INT8:
                // Signed items are sign-extended: a byte of 0xFF becomes 0xFFFFFFFF here, but 255
                // as TWTY_UINT8.
                if ((q = itemAt(1))) value = uint32_t(int32_t(int8_t(*q)));
                break;
            case TWTY_UINT8:
                if ((q = itemAt(1))) value = *q;
                break;
            case TWTY_INT16:
            case TWTY_UINT16:
                if ((q = itemAt(2))) {
                    uint16_t v;
                    std::memcpy(&v, q, 2);
                    value = e.ItemType == TWTY_INT16 ? uint32_t(int32_t(int16_t(v))) : v;
                }
                break;
            case TWTY_INT32:
            case TWTY_UINT32:
                if ((q = itemAt(4))) std::memcpy(&value, q, 4);
                break;
            default:
                break;
        }
    }
    twGlobalFree(c.hContainer);
    return value;
}

int W32Twain::setCapOneValue(TW_UINT16 cap, TW_UINT16 value) {
    TW_CAPABILITY c;
    c.Cap = cap;
    c.ConType = TWON_ONEVALUE;
    c.hContainer = twGlobalAlloc(sizeof(TW_ONEVALUE));
    if (!c.hContainer) return 0;
    TW_ONEVALUE one;
    one.ItemType = TWTY_UINT16;
    one.Item = value;
    std::memcpy(twGlobalLock(c.hContainer), &one, sizeof one);
    const bool ok = dsCall(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &c);
    // The container stays the application's for MSG_SET, so it is freed whether or not the source
    // accepted the value.
    twGlobalFree(c.hContainer);
    return ok;
}

void W32Twain::setIdentity(unsigned version, const char* manufacturer, const char* product) {
    m_app.Id = 0;
    // The low byte is the minor number and the bits above it the major: 0x0205 becomes 2 and 5.
    // The manager receives this record when it is opened, so set it before openDSM.
    m_app.Version.MajorNum = TW_UINT16((version >> 8) & 0xFFFF);
    m_app.Version.MinorNum = TW_UINT16(version & 0xFF);
    m_app.Version.Language = 13;
    m_app.Version.Country = 81;
    twCopyStr(m_app.Version.Info, "");
    m_app.ProtocolMajor = 1;
    m_app.ProtocolMinor = 6;
    m_app.SupportedGroups = DG_CONTROL | DG_IMAGE;
    twCopyStr(m_app.Manufacturer, manufacturer ? manufacturer : "");
    twCopyStr(m_app.ProductFamily, "");
    twCopyStr(m_app.ProductName, product ? product : "");
}

int W32Twain::checkSpecialSource() {
    // The length is bounded by the field's 34 bytes in case the source left out the NUL.
    const std::string maker(m_source.Manufacturer, strnlen(m_source.Manufacturer, 34));
    const std::string family(m_source.ProductFamily, strnlen(m_source.ProductFamily, 34));
    const std::string product(m_source.ProductName, strnlen(m_source.ProductName, 34));
    if (maker.find("Minolta") == std::string::npos || family.find("Dimage") == std::string::npos ||
        family.find("Scan") == std::string::npos || family.find("Dual") == std::string::npos)
        return 0;
    const auto at = product.find("DS_Dual");
    if (at == std::string::npos) return 0;
    // Stands for no digit found, so a product name without a number fails the test below.
    char digit = '9';
    // Starts after the 7 characters of DS_Dual and takes the first digit only: DS_Dual1 gets the
    // special settings, DS_Dual2 does not.
    for (size_t i = at + 7; i < product.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(product[i]))) {
            digit = product[i];
            break;
        }
    }
    if (digit >= '2') return 0;
    m_specialOrientation = 2;
    m_specialRgbOrder = true;
    return 1;
}

int W32Twain::closeDownTo(int target, HWND window) {
    // Keeps dsmCall from throwing, so a failing manager cannot stop the way down.
    m_closingDown = true;
    // Politely first: each step may fail, then the rest is forced.
    while (m_state > target) {
        const int before = m_state;
        int dummy = 0;
        switch (m_state) {
            case TRANSFERRING:
                endXfer(dummy);
                break;
            case TRANSFER_READY:
                skipXfer();
                break;
            case SOURCE_ENABLED:
                disableDS();
                break;
            case SOURCE_OPEN:
                closeDS();
                break;
            case DSM_OPEN:
                closeDSM(window);
                break;
            case DSM_LOADED:
                unloadDSM();
                break;
            default:
                break;
        }
        // A step that did not lower the state would be repeated forever, so the forced loop takes
        // over.
        if (m_state >= before) break;
    }
    while (m_state > target) {
        const int from = m_state;
        m_pending = TW_PENDINGXFERS{};
        HWND parent = window;
        switch (from) {
            case TRANSFERRING:
                // Each closing request is still sent once, but its result no longer counts.
                dsCall(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &m_pending);
                break;
            case TRANSFER_READY:
                dsCall(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &m_pending);
                break;
            case SOURCE_ENABLED:
                dsCall(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &m_ui);
                break;
            case SOURCE_OPEN:
                dsCall(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_source);
                break;
            case DSM_OPEN:
                dsmCall(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent);
                break;
            default:  // DSM_LOADED: unload below
                break;
        }
        if (from == DSM_LOADED) {
            if (m_module) dlclose(m_module);
            m_module = nullptr;
            m_entry = nullptr;
        }
        // Overrides whatever the call left in m_state, so each round goes down exactly one step
        // and the loop ends at target even if everything is refused. A refused MSG_ENDXFER still
        // takes TRANSFERRING to TRANSFER_READY.
        m_state = from - 1;
    }
    m_closingDown = false;
    return m_state;
}
