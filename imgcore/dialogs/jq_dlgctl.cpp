/*
 * Puts calls shaped like Windows control classes in front of Qt widgets, which are found by their
 * dialog control id. attach() runs bind() and then puts an event filter on the widget, so that key
 * presses pass through the wrapper's virtual filter(); bind() gives access without that. The calls
 * cast the found widget to the Qt class they need, so a destroyed or differently typed one yields
 * a default result. NumEdit also keeps a value and range of its own, and its text can differ from
 * that value until getValue() reads it.
 */
#include "imgcore/dialogs/jq_dlgctl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <atomic>

namespace {

std::atomic<int> g_beeps{0};

// Offers a control's typed characters to its wrapper as WM_CHAR.
class CtlInputFilter : public QObject {
  public:
    explicit CtlInputFilter(JQDLGCtl* ctl) : ctl_(ctl) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // One key event can carry several characters, and a single refusal drops the whole event.
        // Keys without text, such as the arrows, skip the loop and reach the control.
        for (const QChar ch : text)
            if (!ctl_->filter(WM_CHAR, ch.unicode(), 0)) return true;
        return false;
    }

  private:
    JQDLGCtl* ctl_;
};

// The number in a field as the system reads it unsigned: digits only, else 0.
int ctlFieldNumber(const QString& text) {
    // One character that is no digit makes the whole text 0: "12a" reads 0, not 12. Pasted text
    // can hold such characters, since only key presses are filtered.
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    uint64_t v = 0;
    for (const QChar ch : t) {
        if (ch < u'0' || ch > u'9') return 0;
        v = v * 10 + static_cast<uint64_t>(ch.unicode() - u'0');
        // Testing after each digit keeps v far from 64-bit overflow: "4294967295" still counts,
        // "4294967296" reads 0.
        if (v > 0xFFFFFFFFu) return 0;
    }
    // Values that fit 32 unsigned bits but not an int saturate, so "3000000000" becomes 2147483647
    // and the caller's range then cuts it.
    return v > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(v);
}

}  // namespace

void messageBeep() {
    ++g_beeps;
    QApplication::beep();
}

int messageBeepCount() {
    return g_beeps;
}

JQDLGCtl::JQDLGCtl() = default;
JQDLGCtl::~JQDLGCtl() = default;

int JQDLGCtl::filter(uint32_t, WPARAM, LPARAM) {
    return 1;
}

bool JQDLGCtl::bind(const W32Window& parent, int ctlId) {
    static_cast<W32DlgCtl&>(*this) = W32DlgCtl(parent, ctlId);
    // Destroying the old filter object also takes it off the widget it watched, so a wrapper bound
    // again no longer hears its former control.
    filterObject_.reset();
    guard_ = widgetOf(hwnd);
    return guard_ != nullptr;
}

bool JQDLGCtl::attach(const W32Window& parent, int ctlId) {
    if (!bind(parent, ctlId)) return false;
    // The filter holds a bare pointer to this wrapper. The wrapper owns the filter, so the pointer
    // does not outlive its target.
    filterObject_ = std::make_unique<CtlInputFilter>(this);
    guard_->installEventFilter(filterObject_.get());
    return true;
}

bool JQDLGCtl::setVisible(bool visible) {
    QWidget* w = control();
    if (!w) return false;
    // isHidden() tells the control's own state; isVisible() would also be false while the dialog
    // itself is not yet shown.
    const bool was = !w->isHidden();
    if (was != visible) w->setVisible(visible);
    return was;
}

bool JQDLGCtl::setEnabled(bool enabled) {
    if (QWidget* w = control(); w && w->isEnabled() != enabled) w->setEnabled(enabled);
    return enabled;
}

// ---- NumEdit

int JQDLGCtl::NumEdit::filter(uint32_t message, WPARAM wParam, LPARAM) {
    if (message != WM_CHAR) return 1;
    // Control codes such as backspace (8) must pass for editing to work. The space (32) passes
    // too; at the ends it is trimmed when the field is read.
    if (wParam <= 32 || (wParam >= '0' && wParam <= '9')) return 1;
    messageBeep();
    return 0;
}

bool JQDLGCtl::NumEdit::attach(const W32Window& parent, int editId, int upDownId) {
    // The result speaks for the edit field only; an up-down control that is not found does not
    // make it false.
    const bool ok = JQDLGCtl::attach(parent, editId);
    if (upDownId) upDown_.attach(parent, upDownId);
    return ok;
}

int JQDLGCtl::NumEdit::getValue() {
    auto* edit = qobject_cast<QLineEdit*>(control());
    value_ = std::clamp(edit ? ctlFieldNumber(edit->text()) : 0, min_, max_);
    return value_;
}

int JQDLGCtl::NumEdit::setValue(int v) {
    QWidget* w = control();
    // A locked field keeps its value, which is how an imposed resolution survives later calls that
    // show a file's resolution.
    if (!w || !w->isEnabled()) return value_;
    value_ = std::clamp(v, min_, max_);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(QString::number(value_));
    // The spin box gets the low 16 bits only. Values in the default range are unchanged, but 70000
    // would arrive as 4464.
    if (auto* spin = qobject_cast<QSpinBox*>(upDown_.control())) spin->setValue(value_ & 0xFFFF);
    return value_;
}

int JQDLGCtl::NumEdit::setRange(int minimum, int maximum) {
    QWidget* w = control();
    if (!w || !w->isEnabled()) return value_;
    min_ = minimum;
    max_ = maximum;
    value_ = std::clamp(value_, min_, std::max(min_, max_));
    if (auto* spin = qobject_cast<QSpinBox*>(upDown_.control())) {
        spin->setRange(minimum, maximum);
        // The spin box goes to the minimum whatever value is kept: with 50 kept, a range of 1..100
        // leaves value_ at 50 and the spin box at 1 until setValue() is called.
        spin->setValue(minimum);
    }
    return value_;
}

// ---- ComboBox, CheckBox, RadioBtn

void JQDLGCtl::ComboBox::resetContent() {
    if (auto* c = qobject_cast<QComboBox*>(control())) c->clear();
}

int JQDLGCtl::ComboBox::getCurSel() const {
    auto* c = qobject_cast<QComboBox*>(control());
    return c ? c->currentIndex() : -1;
}

int JQDLGCtl::ComboBox::setCurSel(int index) {
    auto* c = qobject_cast<QComboBox*>(control());
    // An index outside the list leaves the selection alone, while -1 is let through and clears it;
    // both return -1.
    if (!c || index < -1 || index >= c->count()) return -1;
    c->setCurrentIndex(index);
    return index;
}

int JQDLGCtl::ComboBox::addString(const char* text, uintptr_t itemData) {
    auto* c = qobject_cast<QComboBox*>(control());
    if (!c) return -1;
    c->addItem(QString::fromUtf8(text ? text : ""), QVariant::fromValue<quintptr>(itemData));
    return c->count() - 1;
}

int JQDLGCtl::CheckBox::isChecked() const {
    auto* b = qobject_cast<QAbstractButton*>(control());
    return b && b->isChecked() ? 1 : 0;
}

int JQDLGCtl::CheckBox::setCheck(int flag) {
    if (auto* b = qobject_cast<QAbstractButton*>(control())) b->setChecked(flag != 0);
    return flag;
}

bool JQDLGCtl::RadioBtn::attach(const W32Window& parent, int firstId, int count) {
    parent_ = widgetOf(parent.hwnd);
    first_ = firstId;
    // The last id is inclusive: first id 1000 with 3 buttons gives 1002. A count of 0 puts it
    // below the first, so the loops over the group do nothing.
    last_ = firstId + count - 1;
    return bind(parent, firstId);
}

void JQDLGCtl::RadioBtn::clear() {
    for (int id = first_; id <= last_; ++id)
        if (auto* b = qobject_cast<QAbstractButton*>(findControl(parent_, id)))
            b->setChecked(false);
}

int JQDLGCtl::RadioBtn::getSel() const {
    for (int id = first_; id <= last_; ++id)
        if (auto* b = qobject_cast<QAbstractButton*>(findControl(parent_, id)); b && b->isChecked())
            return id - first_;
    return 0;
}

void JQDLGCtl::RadioBtn::setSel(int index) {
    if (auto* b = qobject_cast<QAbstractButton*>(findControl(parent_, first_ + index)))
        b->setChecked(true);
}
