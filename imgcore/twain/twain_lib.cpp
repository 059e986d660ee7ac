/*
 * Public face of scanning: calls pass to the TwainSession made in the constructor, or straight to
 * the W32Twain which that session owns. Transfers run in the session, while selecting, enabling
 * and closing a source step through the TWAIN states here. select and enable note the state on
 * entry and go back to it when a TwainLIB::Err passes through.
 */
#include "imgcore/twain/twain_lib.h"

#include <dlfcn.h>

#include "imgcore/core/gui_part.h"
#include "imgcore/twain/twain_session.h"

TwainLIB::Err::Err(int code, const char* text)
    : iXERR(code, text ? text : iXERR::twainText(code)) {}

TwainLIB::Err::~Err() = default;

// A host that hands over a window has Qt's widgets loaded, so the GUI part costs nothing more.
void twainEnableWindow(HWND window, bool enable) {
    if (!window) return;
    if (const ImgcoreGuiServices* gui = imgcoreGuiServices()) gui->enableWindow(window, enable);
}

void twainSetForeground(HWND window) {
    if (!window) return;
    if (const ImgcoreGuiServices* gui = imgcoreGuiServices()) gui->raiseWindow(window);
}

TwainLIB::TwainLIB(iPIXIO* sink) : m_sink(sink), m_session(std::make_unique<TwainSession>(sink)) {}

// Defined here, where TwainSession is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TwainLIB::~TwainLIB() = default;

int TwainLIB::IsInstall() {
    void* m = dlopen(W32Twain::dsmPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m) return 0;
    // Only the presence of the entry point is kept, as the address means nothing after dlclose.
    const bool entry = dlsym(m, DSM_ENTRY_NAME) != nullptr;
    dlclose(m);
    return entry ? 1 : 0;
}

int TwainLIB::isReady() {
    return m_session->twain().isAvailable();
}

int TwainLIB::setAppName(HWND, unsigned int version, const char* manufacturer,
                         const char* product) {
    if (!m_session->twain().isAvailable()) return 0;
    m_session->twain().setIdentity(version, manufacturer, product);
    return 1;
}

int TwainLIB::select(HWND window) {
    W32Twain& t = m_session->twain();
    // A missing manager also answers 1, as does a cancelled dialog, so the result does not tell
    // whether a source was picked.
    if (!t.isAvailable()) return 1;
    const int entry = t.state();
    try {
        t.openDSM(window);
        t.selectSource(window);
    } catch (const TwainLIB::Err&) {
        t.closeDownTo(entry, window);
        throw;
    }
    t.closeDownTo(entry, window);
    return 1;
}

int TwainLIB::acquire(HWND window, iPIXIO* sink, XFERMODE mode, ImageLIB::METHOD) {
    return m_session->acquire(window, sink, mode);
}

int TwainLIB::acquire(XFERMODE, ImageLIB::METHOD) {
    return m_session->transferAll();
}

int TwainLIB::acquire(W32Bmp&, XFERMODE, ImageLIB::METHOD) {
    return 0;
}

int TwainLIB::open(HWND window, int maxImages, XFERMODE mode, ImageLIB::METHOD) {
    return m_session->open(window, maxImages, mode);
}

int TwainLIB::xfer(HWND window, iPIXIO& sink) {
    return m_session->xfer(window, sink);
}

int TwainLIB::close(HWND window) {
    twainEnableWindow(window, true);
    twainSetForeground(window);
    // Goes down to PRE_SESSION from whatever state the session is in, so the module is unloaded
    // too.
    m_session->twain().closeDownTo(W32Twain::PRE_SESSION, window);
    return 1;
}

int TwainLIB::dispatch(MSG* msg) {
    // With true, a close request from the source closes it at once, before 2 is answered.
    return m_session->twain().processEvent(msg, true);
}

int TwainLIB::enable(HWND window) {
    W32Twain& t = m_session->twain();
    if (!t.isAvailable()) return 1;
    const int entry = t.state();
    try {
        t.openDSM(window);
        t.openDS();
        t.enableDS(window);
    } catch (const TwainLIB::Err&) {
        t.closeDownTo(entry, window);
        throw;
    }
    return 1;
}

int TwainLIB::disable(HWND window) {
    W32Twain& t = m_session->twain();
    if (!t.isAvailable()) return 1;
    t.disableDS();
    t.closeDS();
    t.closeDSM(window);
    return 1;
}

int TwainLIB::purge(HWND window) {
    // unloadDSM acts only in DSM_LOADED, so the source and the manager have to be closed first.
    disable(window);
    m_session->twain().unloadDSM();
    return 1;
}
