/*
 * Holds the shared hooks through which the core reaches its host: one notifier pointer and four
 * callable slots, each with a fallback for when nothing is installed. The calls look their slot up
 * afresh, so a setter takes effect from the next call on. The slots are plain shared state without
 * a lock, so install them before other threads start calling.
 */
#include "imgcore/core/platform_seams.h"

#include <algorithm>

namespace {

class SilentNotifier : public Notifier {
  public:
    void show(NoticeKind, const char*, const char*) override {}
};

SilentNotifier g_silent;
Notifier* g_notifier = &g_silent;

// A function-local static is built on first use, so a setter that runs during another file's
// static initialization still finds a live slot. The three accessors below rely on the same rule.
std::function<void(int&, int&)>& dpiProvider() {
    static std::function<void(int&, int&)> p;
    return p;
}

std::function<void()>& hostEventRound() {
    static std::function<void()> round;
    return round;
}

std::function<void(HWND, int)>& messagePump() {
    static std::function<void(HWND, int)> p;
    return p;
}

std::function<HWND()>& activeWindowProvider() {
    static std::function<HWND()> p;
    return p;
}

}  // namespace

Notifier::~Notifier() = default;

Notifier& Notifier::current() {
    return *g_notifier;
}

Notifier* Notifier::install(Notifier* n) {
    // The silent default is reported as null, so passing the result back to install() restores the
    // earlier state in both cases.
    Notifier* prev = g_notifier == &g_silent ? nullptr : g_notifier;
    g_notifier = n ? n : &g_silent;
    return prev;
}

bool Notifier::ask(NoticeKind, const char*, const char*, DefaultAnswer) {
    return true;
}

bool RecordingNotifier::ask(NoticeKind kind, const char* caption, const char* text,
                            DefaultAnswer byDefault) {
    // The question also lands in `notices`, so with plain messages mixed in, the indexes of
    // `notices` and `questionDefaults` do not line up.
    show(kind, caption, text);
    questionDefaults.push_back(byDefault);
    return answer;
}

void RecordingNotifier::show(NoticeKind kind, const char* caption, const char* text) {
    // A null caption or text becomes an empty string, because std::string must not be built from a
    // null pointer.
    notices.push_back({kind, caption ? caption : "", text ? text : ""});
}

int getScreenDPI(int* x, int* y) {
    // The provider gets these values by reference and may change just one: if it sets only dx to
    // 120, the outputs are 120 and 96 and the result is 120.
    int dx = 96, dy = 96;
    if (dpiProvider()) dpiProvider()(dx, dy);
    if (x) *x = dx;
    if (y) *y = dy;
    return std::max(dx, dy);
}

int screenDPI() {
    return getScreenDPI(nullptr, nullptr);
}

void setScreenDPIProvider(std::function<void(int&, int&)> provider) {
    dpiProvider() = std::move(provider);
}

void pumpMessages(HWND window, int n) {
    if (messagePump()) messagePump()(window, n);
}

void setMessagePump(std::function<void(HWND, int)> pump) {
    messagePump() = std::move(pump);
}

HWND activeWindow() {
    return activeWindowProvider() ? activeWindowProvider()() : nullptr;
}

void setActiveWindowProvider(std::function<HWND()> provider) {
    activeWindowProvider() = std::move(provider);
}

void runHostEvents() {
    if (hostEventRound()) hostEventRound()();
}

void setHostEventRound(std::function<void()> round) {
    hostEventRound() = std::move(round);
}

bool screenDPIProviderInstalled() {
    return static_cast<bool>(dpiProvider());
}

bool messagePumpInstalled() {
    return static_cast<bool>(messagePump());
}

bool activeWindowProviderInstalled() {
    return static_cast<bool>(activeWindowProvider());
}

bool hostEventRoundInstalled() {
    return static_cast<bool>(hostEventRound());
}
