#pragma once
// Moving numbers between a dialog's edit fields and its members, with the framework's checks.
// An exchange runs a dialog's field list in one direction (updateData); when a field refuses its
// text, its message is shown, the field gets the focus with its whole text selected, and the
// exchange stops there and answers false, so the dialog stays open on that field.

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

class CDataExchange {
  public:
    CDataExchange(QWidget& dialog, bool saveAndValidate)
        : dialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

    QWidget& dialog;
    // True: from the controls into the members (with checks); false: members into controls.
    const bool m_bSaveAndValidate;

    // The dialog's control of that id, remembered as the one a later check fails on; null when
    // the dialog has none.
    QWidget* prepareCtrl(int id);
    QWidget* lastControl() const { return last_; }
    // Shows the message (unless empty), puts the focus on the last control with its text
    // selected, and ends the exchange.
    [[noreturn]] void fail(const QString& message);

  private:
    QWidget* last_ = nullptr;
};

// Runs the exchange; false when a field refused (the dialog then stays open).
bool updateData(QWidget& dialog, bool saveAndValidate,
                const std::function<void(CDataExchange&)>& exchange);

// The edit's text, or writes it; nothing for a missing control.
QString dialogItemText(QWidget& dialog, int id);
void setDialogItemText(QWidget& dialog, int id, const QString& text);

// Numbers as the framework exchanges them: the whole text a number, blanks around it allowed.
void DDX_Text(CDataExchange& dx, int id, int32_t& value);  // "整数を入力してください。"
void DDX_Text(CDataExchange& dx, int id, uint32_t& value);  // "正の整数を入力してください。"
void DDX_Text(CDataExchange& dx, int id, float& value);  // "数字を入力してください。"
void DDX_Text(CDataExchange& dx, int id, double& value);

// Range checks on the way in: "%1 から %2 までの整数を入力してください。" (or "...数字...").
void DDV_MinMaxInt(CDataExchange& dx, int32_t value, int32_t minimum, int32_t maximum);
void DDV_MinMaxUInt(CDataExchange& dx, uint32_t value, uint32_t minimum, uint32_t maximum);
void DDV_MinMaxFloat(CDataExchange& dx, float value, float minimum, float maximum);
void DDV_MinMaxDouble(CDataExchange& dx, double value, double minimum, double maximum);

// The texts the checks show.
QString rangeMessage(const QString& low, const QString& high, bool integer);
