#pragma once
// Command targets and their update state: a command id is offered along a chain of targets (view,
// document, child frame, main frame, application); the first target with a handler takes it. An
// update query that nobody answers leaves the command disabled.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// The state an update handler gives one command (menu item, tool-bar button, status pane).
class CCmdUI {
  public:
    explicit CCmdUI(uint32_t id, bool unseen = false) : m_nID(id), unseen_(unseen) {}
    uint32_t m_nID;

    // The idle round's query for an item nobody sees now (in a closed menu): a handler whose full
    // answer costs more than a few field reads (it would read the picture) gives its quick answer
    // instead; the item is asked again when its menu is about to show.
    bool unseen() const { return unseen_; }

    void Enable(bool on = true) {
        enabled_ = on;
        enableChanged_ = true;
    }
    // 0 unchecked, 1 checked (2, indeterminate, is shown as checked).
    void SetCheck(int check = 1) {
        check_ = check;
        checkChanged_ = true;
    }
    void SetText(const std::string& text) {
        text_ = text;
        textChanged_ = true;
    }

    bool enabled() const { return enabled_; }
    bool enableChanged() const { return enableChanged_; }
    int check() const { return check_; }
    bool checkChanged() const { return checkChanged_; }
    const std::string& text() const { return text_; }
    bool textChanged() const { return textChanged_; }

  private:
    bool unseen_ = false;
    bool enabled_ = false;
    bool enableChanged_ = false;
    int check_ = 0;
    bool checkChanged_ = false;
    std::string text_;
    bool textChanged_ = false;
};

class CCmdTarget {
  public:
    using CommandHandler = std::function<void(uint32_t id)>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Offers the command (ui null) or its update query (ui given) to this target and, in derived
    // targets, to the targets it routes to; true when some target handled it. A command with a
    // handler but no update handler is enabled.
    virtual bool OnCmdMsg(uint32_t id, CCmdUI* ui);

    // The message-map entries of this target: one id or an inclusive range. An entry added later
    // takes precedence (a derived target's entries over its base's).
    void onCommand(uint32_t id, CommandHandler handler) {
        onCommandRange(id, id, std::move(handler));
    }
    void onCommandRange(uint32_t first, uint32_t last, CommandHandler handler);
    void onUpdate(uint32_t id, UpdateHandler handler) { onUpdateRange(id, id, std::move(handler)); }
    void onUpdateRange(uint32_t first, uint32_t last, UpdateHandler handler);

  protected:
    // This target's own entries only.
    bool handleOwnCommand(uint32_t id, CCmdUI* ui);

  private:
    struct Range {
        uint32_t last;
        uint64_t order;
        CommandHandler command;
        UpdateHandler update;
    };
    // Keyed by the first id of each range.
    std::multimap<uint32_t, Range> commands_;
    std::multimap<uint32_t, Range> updates_;
    uint64_t added_ = 0;
};
