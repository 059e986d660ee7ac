/*
 * Turns Qt events on a dialog's widget into Windows-style messages and hands them to the dialog
 * object's virtual handlers. DialogWidget::send passes a message to W32Dialog::dispatch, which
 * refreshes the handle and rectangle, clears the stored result and calls dialogProc. The dialog
 * and its widget point at each other, so either one's destructor has to cut the link. Owner-drawn
 * controls look up their enclosing DialogWidget and let its dialog paint them through WM_DRAWITEM.
 */
#include "imgcore/dialogs/w32_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QVariant>

#include "imgcore/dialogs/dialog_widget.h"

// ---- W32DlgRes, W32Dialog

bool W32DlgRes::load(const char* name) {
    // A template once found stays: a later create with another name still builds the first one.
    if (!template_ && name) template_ = findDialogTemplate(name);
    return template_ != nullptr;
}

// There are two ways to answer. Most handlers' values are returned directly, while onNotify,
// onUserMessage and onMessage leave theirs in msgResult_ and the return value says whether the
// message was handled.
LRESULT W32Dialog::dialogProc(uint32_t m, WPARAM w, LPARAM l) {
    switch (m) {
        case WM_DESTROY:
            onDestroy();
            return 0;
        case WM_DRAWITEM:
            onDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(l));
            return 0;
        case WM_MEASUREITEM:
            onMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(l));
            return 0;
        case WM_DELETEITEM:
            onDeleteItem(reinterpret_cast<DELETEITEMSTRUCT*>(l));
            return 0;
        case WM_VKEYTOITEM:
            // The low word of w is the key and the high word the caret: 0x00030041 gives key 0x41
            // and caret 3.
            return onVKeyToItem(w & 0xFFFF, reinterpret_cast<HWND>(l), (w >> 16) & 0xFFFF);
        case WM_CHARTOITEM:
            return onCharToItem(w & 0xFFFF, reinterpret_cast<HWND>(l), (w >> 16) & 0xFFFF);
        case WM_QUERYDRAGICON:
            return onQueryDragIcon();
        case WM_COMPAREITEM:
            return onCompareItem(reinterpret_cast<COMPAREITEMSTRUCT*>(l));
        case WM_NOTIFY:
            // The result is stored after the handler returns, so messages the handler sends to its
            // own dialog, which clear msgResult_ in dispatch, can't wipe it out.
            msgResult_ = onNotify(static_cast<int>(w), reinterpret_cast<NMHDR*>(l));
            return 1;
        case WM_INITDIALOG:
            return onInitDialog(reinterpret_cast<HWND>(w), l);
        case WM_COMMAND:
            onCommand(w & 0xFFFF, reinterpret_cast<HWND>(l), (w >> 16) & 0xFFFF);
            return 0;
        default:
            break;
    }
    // Both the range test and the subtraction rely on the colour messages being numbered in a row;
    // WM_CTLCOLORMSGBOX itself gives kind 0.
    if (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC)
        return onCtlColor(reinterpret_cast<void*>(w), reinterpret_cast<HWND>(l),
                          static_cast<int>(m - WM_CTLCOLORMSGBOX));
    if (m >= WM_USER && m <= WM_USER + 1000) {
        msgResult_ = onUserMessage(m, w, l);
        return 1;
    }
    LRESULT result = 0;
    const bool handled = onMessage(m, w, l, result);
    // An unhandled message leaves msgResult_ alone, whatever onMessage wrote into result.
    if (handled) msgResult_ = result;
    return handled;
}

intptr_t W32Dialog::onCtlColor(void*, HWND, int) {
    return 0;
}
LRESULT W32Dialog::onVKeyToItem(int, HWND, int) {
    return 0;
}
LRESULT W32Dialog::onCharToItem(int, HWND, int) {
    return 0;
}
intptr_t W32Dialog::onQueryDragIcon() {
    return 0;
}
int W32Dialog::onInitDialog(HWND, LPARAM) {
    return 1;
}
void W32Dialog::onDestroy() {}
void W32Dialog::onCommand(int, HWND, int) {}
LRESULT W32Dialog::onUserMessage(uint32_t, WPARAM, LPARAM) {
    return 0;
}
bool W32Dialog::onMessage(uint32_t, WPARAM, LPARAM, LRESULT&) {
    return false;
}
void W32Dialog::onMeasureItem(MEASUREITEMSTRUCT*) {}
int W32Dialog::onCompareItem(COMPAREITEMSTRUCT*) {
    return 0;
}
void W32Dialog::onDrawItem(DRAWITEMSTRUCT*) {}
void W32Dialog::onDeleteItem(DELETEITEMSTRUCT*) {}
LRESULT W32Dialog::onNotify(int, NMHDR*) {
    return 0;
}

W32Dialog::~W32Dialog() {
    // A widget still linked would send WM_DESTROY to a destroyed object when its own turn to go
    // came.
    if (widget_) widget_->unlink();
}

bool W32Dialog::create(HWND parent, const char* templateName) {
    return build(parent, templateName, false);
}

bool W32Dialog::createWindow(HWND owner, const char* templateName) {
    return build(owner, templateName, true);
}

// Fails when a window already exists and leaves that window as it is. widget_ is set before any
// message can be sent, because dispatch reads the rectangle through it, and the controls must
// exist before wireControls looks for them.
bool W32Dialog::build(HWND parent, const char* templateName, bool ownWindow) {
    if (!load(templateName) || widget_) return false;
    auto* w = new DialogWidget(this, widgetOf(parent));
    widget_ = w;
    if (ownWindow) w->setWindowFlags(Qt::Dialog);
    applyDialogFont(w);
    buildDialog(w, *dialogTemplate());
    w->wireControls();
    // A dialog made by create without a parent stays hidden until something else shows it.
    if (parent || ownWindow) w->show();
    // Sent last, so that onInitDialog finds the controls built and wired. It gets a null focus
    // handle and this object's address, and its answer is not used.
    w->send(WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(this));
    return true;
}

int W32Dialog::destroyWindow() {
    if (!widget_) return 0;
    DialogWidget* w = widget_;
    // onDestroy runs while the controls still exist. The unlink before the delete then keeps the
    // widget's destructor from sending WM_DESTROY a second time.
    w->send(WM_DESTROY, 0, 0);
    w->unlink();
    widget_ = nullptr;
    delete w;
    hwnd = nullptr;
    return 1;
}

void W32Dialog::postMessage(uint32_t m, WPARAM w, LPARAM l) {
    // Qt takes over a posted event and deletes it after delivery, so it has to come from the heap.
    // If the widget goes first, Qt discards the event.
    if (widget_) QCoreApplication::postEvent(widget_, new DialogMessageEvent(m, w, l));
}

LRESULT W32Dialog::sendMessage(uint32_t m, WPARAM w, LPARAM l) {
    if (!widget_) return 0;
    DialogMessageEvent e(m, w, l);
    QCoreApplication::sendEvent(widget_, &e);
    return e.result;
}

HWND W32Dialog::window() const {
    return widget_;
}

LRESULT W32Dialog::dispatch(uint32_t m, WPARAM w, LPARAM l) {
    // The cast limits the assignment to the handle and rectangle. A handler thus sees where the
    // window is now, and anything an earlier handler wrote into rect is lost.
    static_cast<W32Window&>(*this) = W32Window::clientOf(widget_);
    // Keeps an earlier message's answer from reaching this sender.
    msgResult_ = 0;
    return dialogProc(m, w, l);
}

void postDlgMessage(HWND h, uint32_t m, WPARAM w, LPARAM l) {
    // The event goes to h's own widget without a search up its parents, so h has to be the
    // dialog's handle and not a control's.
    if (QWidget* widget = widgetOf(h))
        QCoreApplication::postEvent(widget, new DialogMessageEvent(m, w, l));
}

LRESULT sendDlgMessage(HWND h, uint32_t m, WPARAM w, LPARAM l) {
    QWidget* widget = widgetOf(h);
    if (!widget) return 0;
    DialogMessageEvent e(m, w, l);
    QCoreApplication::sendEvent(widget, &e);
    return e.result;
}

// ---- DialogWidget

QEvent::Type DialogMessageEvent::eventType() {
    // registerEventType hands out a new number at each call; the static keeps the first, so that
    // senders and DialogWidget::event agree on it.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

DialogWidget::DialogWidget(W32Dialog* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

DialogWidget::~DialogWidget() {
    // The parent is taking this window away: the dialog hears of it as WM_DESTROY.
    if (owner_) {
        W32Dialog* owner = owner_;
        // The child controls are still there, as QWidget's destructor deletes them later, so
        // onDestroy can read them. widget_ is cleared only afterwards because dispatch needs it.
        send(WM_DESTROY, 0, 0);
        owner->widget_ = nullptr;
        owner->hwnd = nullptr;
    }
}

LRESULT DialogWidget::send(uint32_t m, WPARAM w, LPARAM l) {
    // Controls stay connected after the dialog object has gone; their messages then end here with
    // 0.
    return owner_ ? owner_->dispatch(m, w, l) : 0;
}

DialogWidget* DialogWidget::of(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* d = dynamic_cast<DialogWidget*>(w)) return d;
    return nullptr;
}

bool DialogWidget::event(QEvent* e) {
    if (e->type() == DialogMessageEvent::eventType()) {
        auto* me = static_cast<DialogMessageEvent*>(e);
        if (owner_) {
            send(me->message, me->wParam, me->lParam);
            // The handler may have cut the link, so owner_ is tested again. The sender gets the
            // stored result, not dialogProc's return value.
            me->result = owner_ ? owner_->messageResult() : 0;
        }
        return true;
    }
    return QWidget::event(e);
}

namespace {

WPARAM dialogCommandWord(int id, int code) {
    // Narrowing to 16 bits first keeps a negative id or code out of the other half. Id 1001
    // (0x3E9) with code 1 gives 0x000103E9.
    return static_cast<WPARAM>(static_cast<uint16_t>(id)) |
           (static_cast<WPARAM>(static_cast<uint16_t>(code)) << 16);
}

}  // namespace

// Must run after the template's controls are made: a control added later, or one without a
// positive id, reports nothing.
void DialogWidget::wireControls() {
    for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int id = controlId(c);
        if (id <= 0) continue;
        const LPARAM handle = reinterpret_cast<LPARAM>(handleOf(c));
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            connect(b, &QAbstractButton::clicked, this, [this, b, id, handle] {
                // A click on an automatic radio button clears the rest of its group.
                const QVariant group = b->property("imgcoreRadioGroup");
                if (group.isValid()) {
                    // Checking the button again keeps it chosen when it was already on. setChecked
                    // does not emit clicked, so clearing the others sends no further WM_COMMAND.
                    b->setChecked(true);
                    for (QWidget* o : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                        if (o != b && o->property("imgcoreRadioGroup") == group)
                            static_cast<QAbstractButton*>(o)->setChecked(false);
                }
                send(WM_COMMAND, dialogCommandWord(id, BN_CLICKED), handle);
            });
        } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
            // activated comes from the user's choice only, even of the same entry, so a handler
            // that calls setCurrentIndex does not trigger itself.
            connect(combo, &QComboBox::activated, this, [this, id, handle] {
                send(WM_COMMAND, dialogCommandWord(id, CBN_SELCHANGE), handle);
            });
        } else if (qobject_cast<QLineEdit*>(c)) {
            c->installEventFilter(this);
        }
    }
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        auto* w = static_cast<QWidget*>(watched);
        send(WM_COMMAND, dialogCommandWord(controlId(w), EN_KILLFOCUS),
             reinterpret_cast<LPARAM>(handleOf(w)));
    }
    // False lets the edit handle the event itself as well.
    return false;
}

// ---- OwnerDrawCombo

namespace {

DRAWITEMSTRUCT ownerComboItem(const QComboBox* combo, int index, QPainter* p, const QRect& r,
                              uint32_t state) {
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_COMBOBOX;
    di.CtlID = static_cast<uint32_t>(controlId(combo));
    di.itemID = static_cast<uint32_t>(index);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = state;
    di.hwndItem = handleOf(const_cast<QComboBox*>(combo));
    di.hDC = p;
    // The right and bottom edges are exclusive, while QRect::right() is one less: left 10 and
    // width 20 must give 30, not 29.
    di.rcItem = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    if (index >= 0) di.itemData = combo->itemData(index, Qt::UserRole).value<quintptr>();
    return di;
}

class OwnerDrawDelegate : public QStyledItemDelegate {
  public:
    explicit OwnerDrawDelegate(OwnerDrawCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt,
               const QModelIndex& index) const override {
        DialogWidget* d = DialogWidget::of(combo_);
        if (!d) return;
        const uint32_t state = (opt.state & QStyle::State_Selected) ? ODS_SELECTED : 0;
        DRAWITEMSTRUCT di = ownerComboItem(combo_, index.row(), p, opt.rect, state);
        // Pen, font or clip changes made by the handler must not carry over to the next entry,
        // which may share this painter.
        p->save();
        d->send(WM_DRAWITEM, static_cast<WPARAM>(di.CtlID), reinterpret_cast<LPARAM>(&di));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(opt, index).width(), combo_->itemHeight()};
    }

  private:
    OwnerDrawCombo* combo_;
};

}  // namespace

OwnerDrawCombo::OwnerDrawCombo(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new OwnerDrawDelegate(this));
}

int OwnerDrawCombo::itemHeight() const {
    DialogWidget* d = DialogWidget::of(const_cast<OwnerDrawCombo*>(this));
    if (!d) return fontMetrics().height();
    // Ten vertical dialog units, rounded down to an even number: a dialog font 15 pixels high
    // gives 19, hence 18.
    return W32Window::clientOf(handleOf(d)).dialogToPixels({10, 10}).y & ~1;
}

void OwnerDrawCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style draws just the box and arrow; the item's content is left to the WM_DRAWITEM
    // handler.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    DialogWidget* d = DialogWidget::of(this);
    if (!d || currentIndex() < 0) return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Tells the handler that it paints the closed field and not an entry of the list.
    uint32_t state = ODS_COMBOBOXEDIT;
    if (hasFocus()) state |= ODS_SELECTED | ODS_FOCUS;
    DRAWITEMSTRUCT di = ownerComboItem(this, currentIndex(), &painter, field, state);
    painter.save();
    d->send(WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    painter.restore();
}

// ---- OwnerDrawStatic

void OwnerDrawStatic::paintEvent(QPaintEvent*) {
    DialogWidget* d = DialogWidget::of(this);
    if (!d) return;
    QPainter painter(this);
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_STATIC;
    di.CtlID = static_cast<uint32_t>(controlId(this));
    di.itemAction = ODA_DRAWENTIRE;
    di.hwndItem = handleOf(this);
    // The painter lives only until this function returns, so a handler must not keep hDC.
    di.hDC = &painter;
    di.rcItem = {0, 0, width(), height()};
    d->send(WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}
