#pragma once
// The library's messages and questions as message boxes over the active window, for every
// program that runs the library's dialogs or loads pictures for a user.
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/platform_seams.h"

// Control ids of the boxes' buttons, as the system numbers a message box's answers.
enum : int { IDOK_BUTTON = 1, IDYES_BUTTON = 6, IDNO_BUTTON = 7 };

class IMGCORE_API QtNotifier final : public Notifier {
  public:
    // A modal box with the caption, the text, the kind's icon and OK. Without a QApplication,
    // or off its thread, the text goes to the standard error stream instead.
    void show(NoticeKind kind, const char* caption, const char* text) override;
    // はい and いいえ, Return taking byDefault. Where no box can be shown the default is the
    // answer.
    bool ask(NoticeKind kind, const char* caption, const char* text,
             DefaultAnswer byDefault) override;
};

// The GUI part's one notifier.
IMGCORE_API QtNotifier& qtNotifier();

// Installs the GUI part's notifier while it lives and then puts back the one it replaced.
class IMGCORE_API QtNotifierInstall {
  public:
    QtNotifierInstall();
    ~QtNotifierInstall();
    QtNotifierInstall(const QtNotifierInstall&) = delete;
    QtNotifierInstall& operator=(const QtNotifierInstall&) = delete;

  private:
    Notifier* previous_;
};
