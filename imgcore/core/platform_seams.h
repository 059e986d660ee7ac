#pragma once
// The few host services the core needs: message boxes, the screen resolution and
// the message pump. Headless defaults; the GUI installs real ones.
#include <functional>
#include <string>
#include <vector>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/win_types.h"

// Message-box icon kinds.
enum class NoticeKind { Error, Warning, Info };
// The answer Return gives to a question: "no" wherever "yes" would replace or lose data.
enum class DefaultAnswer { Yes, No };

// Shows a message box to the user (caption, UTF-8 text).
class IMGCORE_API Notifier {
  public:
    virtual ~Notifier();
    virtual void show(NoticeKind kind, const char* caption, const char* text) = 0;
    // A yes/no question; true for yes. A notifier that does not ask answers yes, so a run
    // without a user never waits.
    virtual bool ask(NoticeKind kind, const char* caption, const char* text,
                     DefaultAnswer byDefault);

    // The installed notifier (never null: a silent one by default).
    static Notifier& current();
    // Installs n (not owned); null restores the silent default. Returns the previous one.
    static Notifier* install(Notifier* n);
};

// Records every message instead of showing it (tests, headless runs).
class IMGCORE_API RecordingNotifier : public Notifier {
  public:
    struct Notice {
        NoticeKind kind;
        std::string caption, text;
    };
    void show(NoticeKind kind, const char* caption, const char* text) override;
    // Records the question like a message (with its default) and gives `answer`.
    bool ask(NoticeKind kind, const char* caption, const char* text,
             DefaultAnswer byDefault) override;
    std::vector<Notice> notices;
    std::vector<DefaultAnswer> questionDefaults;  // one per question asked
    bool answer = true;
};

// Screen resolution: the larger of the two; x and y get each when not null.
int getScreenDPI(int* x, int* y);
IMGCORE_API int screenDPI();
// Replaces the provider (null restores 96 x 96).
IMGCORE_API void setScreenDPIProvider(std::function<void(int&, int&)> provider);

// Lets pending host events run (at most n - 1 of them) with `window` disabled meanwhile; a
// no-op headless.
void pumpMessages(HWND window, int n);
IMGCORE_API void setMessagePump(std::function<void(HWND, int)> pump);
// The host's active top-level window (null headless or when none is active).
HWND activeWindow();
IMGCORE_API void setActiveWindowProvider(std::function<HWND()> provider);
// Runs one round of the host's pending events, touching no window; a no-op headless.
void runHostEvents();
IMGCORE_API void setHostEventRound(std::function<void()> round);
// Whether the host installed each of the four above.
IMGCORE_API bool screenDPIProviderInstalled();
IMGCORE_API bool messagePumpInstalled();
IMGCORE_API bool activeWindowProviderInstalled();
IMGCORE_API bool hostEventRoundInstalled();
