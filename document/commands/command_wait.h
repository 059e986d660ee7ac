#pragma once
// While alive: the wait cursor, the main frame's status bar repainted first (when asked) so that
// it does not stay stale through the long work.

class CommandWait {
  public:
    explicit CommandWait(bool repaintStatusBar = true);
    ~CommandWait();
    CommandWait(const CommandWait&) = delete;
    CommandWait& operator=(const CommandWait&) = delete;
};
