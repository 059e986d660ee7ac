#pragma once
// Wrappers of dialog controls. attach() also routes the control's input through filter()
// (an event filter in place of window subclassing); bind() does not.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "imgcore/dialogs/w32_window.h"
#include "imgcore/dialogs/win_messages.h"

class QObject;

// Beeps at the user (and counts the beeps, for tests).
void messageBeep();
int messageBeepCount();

class JQDLGCtl : public W32DlgCtl {
  public:
    JQDLGCtl();
    JQDLGCtl(const JQDLGCtl&) = delete;
    JQDLGCtl& operator=(const JQDLGCtl&) = delete;
    virtual ~JQDLGCtl();
    // 0 swallows the message; 1 lets the control see it. Only WM_CHAR is offered.
    virtual int filter(uint32_t message, WPARAM wParam, LPARAM lParam);

    bool attach(const W32Window& parent, int id);
    bool bind(const W32Window& parent, int id);
    // Return the former visibility.
    bool setVisible(bool visible);
    bool show() { return setVisible(true); }
    bool hide() { return setVisible(false); }
    // Return the requested state.
    bool setEnabled(bool enabled);
    bool enable() { return setEnabled(true); }
    bool disable() { return setEnabled(false); }

    // The control, or null when it is gone or was never found.
    QWidget* control() const { return guard_.data(); }

    class Label;
    class Button;
    class NumEdit;
    class ComboBox;
    class CheckBox;
    class RadioBtn;
    class CTLBgCol;

  private:
    QPointer<QWidget> guard_;
    std::unique_ptr<QObject> filterObject_;
};

class JQDLGCtl::Label : public JQDLGCtl {};
class JQDLGCtl::Button : public JQDLGCtl {};

// A number field of 0..9999 (or the set range) that takes only digits.
class JQDLGCtl::NumEdit : public JQDLGCtl {
  public:
    int filter(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    bool attach(const W32Window& parent, int editId, int upDownId = 0);
    // The field's number clamped to the range (text that is no number reads 0).
    int getValue();
    // Clamps, keeps and shows the value; a disabled field keeps its value.
    int setValue(int value);
    // Keeps the range and clamps the kept value (the text stays); nothing when disabled.
    int setRange(int minimum, int maximum);
    int value() const { return value_; }

  private:
    JQDLGCtl upDown_;
    int value_ = 0, min_ = 0, max_ = 9999;
};

class JQDLGCtl::ComboBox : public JQDLGCtl {
  public:
    bool attach(const W32Window& parent, int id) { return JQDLGCtl::attach(parent, id); }
    void resetContent();
    int getCurSel() const;  // -1 when none
    int setCurSel(int index);
    int addString(const char* utf8Text, uintptr_t itemData = 0);
};

class JQDLGCtl::CheckBox : public JQDLGCtl {
  public:
    void uncheck() { setCheck(false); }
    int isChecked() const;
    int setCheck(int flag);
};

// A group of radio buttons with consecutive ids.
class JQDLGCtl::RadioBtn : public JQDLGCtl {
  public:
    bool attach(const W32Window& parent, int firstId, int count);
    void clear();
    int getSel() const;  // index of the first checked button, 0 when none
    void setSel(int index);

  private:
    QPointer<QWidget> parent_;
    int first_ = 0, last_ = -1;
};

class JQDLGCtl::CTLBgCol : public JQDLGCtl::ComboBox {};
