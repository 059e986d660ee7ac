#include "platform/host/escape_key_watch.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <cstdlib>
#include <vector>

#include "platform/host/window_system_flush.h"

namespace {

constexpr uint32_t kEscapeKeysym = 0xFF1B;

// The key codes that give Esc in the server's keyboard mapping.
std::vector<xcb_keycode_t> escapeKeycodes(xcb_connection_t* c) {
    std::vector<xcb_keycode_t> codes;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    if (count <= 0) return codes;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (!map) return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int length = xcb_get_keyboard_mapping_keysyms_length(map);
    const int perCode = map->keysyms_per_keycode;
    for (int i = 0; perCode > 0 && i < length; ++i)
        if (syms[i] == kEscapeKeysym) {
            const auto code = static_cast<xcb_keycode_t>(setup->min_keycode + i / perCode);
            if (codes.empty() || codes.back() != code) codes.push_back(code);
        }
    std::free(map);
    return codes;
}

// A passive grab of Esc, any modifiers, on the window: while the window or a child of it has
// the focus, the press is reported to this connection alone (the grab ends at the release).
class X11EscapeKeyWatch final : public EscapeKeyWatch {
  public:
    X11EscapeKeyWatch(xcb_connection_t* c, xcb_window_t window) : c_(c), window_(window) {}
    ~X11EscapeKeyWatch() override {
        for (xcb_keycode_t code : codes_) xcb_ungrab_key(c_, code, window_, XCB_MOD_MASK_ANY);
        // Disconnecting also ends a grab that a held key still keeps active.
        xcb_disconnect(c_);
    }

    bool grab() {
        codes_ = escapeKeycodes(c_);
        std::vector<xcb_void_cookie_t> cookies;
        for (xcb_keycode_t code : codes_)
            cookies.push_back(xcb_grab_key_checked(c_, 1, window_, XCB_MOD_MASK_ANY, code,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool all = !codes_.empty();
        for (xcb_void_cookie_t cookie : cookies)
            if (xcb_generic_error_t* error = xcb_request_check(c_, cookie)) {
                std::free(error);
                all = false;
            }
        return all;
    }

    bool pressed() override {
        flushWindowSystem();
        if (xcb_connection_has_error(c_)) return pressed_;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            if ((event->response_type & 0x7F) == XCB_KEY_PRESS) {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                for (xcb_keycode_t code : codes_)
                    if (key->detail == code) pressed_ = true;
            }
            std::free(event);
        }
        return pressed_;
    }

  private:
    xcb_connection_t* c_;
    xcb_window_t window_;
    std::vector<xcb_keycode_t> codes_;
    bool pressed_ = false;
};

}  // namespace

std::unique_ptr<EscapeKeyWatch> watchEscapeKey(const QWidget& window) {
    const QWidget* top = window.window();
    if (!top || !qtWindowSystemConnection() || !top->testAttribute(Qt::WA_WState_Created))
        return nullptr;
    // The same server as Qt's: the DISPLAY it was started with.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return nullptr;
    }
    auto watch = std::make_unique<X11EscapeKeyWatch>(c, static_cast<xcb_window_t>(top->winId()));
    if (!watch->grab()) return nullptr;
    return watch;
}
