#pragma once
// Holds a document busy for a command that works on it beyond the event that started it (a
// filter's run on its worker, a print, a recorder's step, a batch step): while a hold stands, the
// document does not close and the books do not change it. Every hold taken or let go tells the
// books.

#include <cstdint>
#include <memory>

class CZudDoc;

// How many holds stand on a document, and how many of them a filter's run on the worker takes
// (those a close may cancel; the others it waits for).
struct DocBusyHolds {
    int32_t all = 0;
    int32_t workerRuns = 0;
};

class DocBusyHold {
  public:
    enum class Kind { command, workerRun };
    explicit DocBusyHold(CZudDoc& doc, Kind kind = Kind::command);
    ~DocBusyHold() { release(); }
    DocBusyHold(const DocBusyHold&) = delete;
    DocBusyHold& operator=(const DocBusyHold&) = delete;

    // Lets go before the end of the scope (once; later calls do nothing).
    void release();

  private:
    std::weak_ptr<DocBusyHolds> holds_;
    Kind kind_;
};
