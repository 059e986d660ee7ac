#pragma once
// Window messages that components exchange by number (WM_USER + n) as Qt events of their own:
// message WM_USER + n is the event type QEvent::User + n.

#include <cstdint>

#include <QEvent>

inline constexpr uint32_t kWmUser = 0x400;

constexpr QEvent::Type messageEventType(uint32_t message) {
    return static_cast<QEvent::Type>(QEvent::User + static_cast<int>(message - kWmUser));
}

class MessageEvent : public QEvent {
  public:
    MessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
        : QEvent(messageEventType(message)), message_(message), wParam_(wParam), lParam_(lParam) {}
    uint32_t message() const { return message_; }
    uintptr_t wParam() const { return wParam_; }
    intptr_t lParam() const { return lParam_; }

  private:
    uint32_t message_;
    uintptr_t wParam_;
    intptr_t lParam_;
};
