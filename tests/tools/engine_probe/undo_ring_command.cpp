/*
 * Runs a line-based script against numbered undo rings and prints what the rings report. Each line
 * is one word, for some words followed by a number, and acts on the selected ring, on a ring named
 * by number or on state outside the rings. Records carry a size and undo nothing, and time moves
 * only by tick lines, so a script decides both. The clock and the undo limit are set outside the
 * script object, so the command puts them back before it returns.
 */
#include "tests/tools/engine_probe/undo_ring_command.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "books/shell/book_clock.h"
#include "books/undo/undo_ring.h"
#include "tests/tools/engine_probe/engine_probe.h"

namespace engine_probe {

namespace {

// A record that only has a size.
class UndoRingSizedRecord : public UZudUndoBase {
  public:
    explicit UndoRingSizedRecord(int64_t bytes) { setSize(bytes); }
    void undo() override {}
};

struct UndoRingScript {
    std::map<int64_t, std::unique_ptr<UndoRing>> rings;  // by number, in number order
    UndoRing* current = nullptr;
    uint64_t now = 0;

    // With no ring selected, at the start or after the selected one was closed, ring 1 is selected
    // and made if needed, so a script can push without a ring line.
    UndoRing& ring() {
        if (!current) select(1);
        return *current;
    }
    void select(int64_t number) {
        // The lookup inserts an empty slot for a new number, which is then filled; selecting a
        // known number again keeps its records.
        auto& slot = rings[number];
        if (!slot) slot = std::make_unique<UndoRing>();
        current = slot.get();
    }
    void close(int64_t number) {
        auto it = rings.find(number);
        if (it == rings.end()) return;
        // Must come before the erase, which destroys the ring and would leave current pointing at
        // freed memory.
        if (it->second.get() == current) current = nullptr;
        rings.erase(it);
    }
    void printState() const {
        for (const auto& [number, ring] : rings)
            std::printf("%" PRId64 ": %d %d %d %" PRId64 "\n", number, ring->oldest(),
                        ring->current(), ring->redoCount(), ring->total());
    }
};

// Refuses a missing or negative number. Text after the number is not looked at.
bool undoRingNumber(std::istringstream& line, int64_t& value) {
    return static_cast<bool>(line >> value) && value >= 0;
}

}  // namespace

int undoRingCommand(int argc, char** argv) {
    if (argc != 1) return exitUsage;
    std::ifstream file;
    const std::string name = argv[0];
    if (name != "-") {
        file.open(name);
        if (!file) {
            std::fprintf(stderr, "undo-ring: cannot read %s\n", argv[0]);
            return exitUsage;
        }
    }
    std::istream& in = name == "-" ? std::cin : file;

    UndoRingScript script;
    // The clock reads script.now through a reference, so each tick line takes effect at the next
    // reading.
    books::setClock([&script] { return script.now; });
    const int64_t savedLimit = undoLimit();
    int result = exitOk;
    std::string text;
    int lineNumber = 0;
    while (result == exitOk && std::getline(in, text)) {
        ++lineNumber;
        std::istringstream line(text);
        std::string word;
        if (!(line >> word) || word[0] == '#') continue;
        int64_t value = 0;
        bool ok = true;
        // An action runs only if its number was read; the comma operator then makes the result
        // true whatever the action returns. An undo, redo or release that prints 0 is a result,
        // not a script error.
        if (word == "ring")
            ok = undoRingNumber(line, value) && (script.select(value), true);
        else if (word == "limit")
            ok = undoRingNumber(line, value) && (setUndoLimit(value), true);
        else if (word == "push")
            ok = undoRingNumber(line, value) &&
                 (script.ring().push(std::make_unique<UndoRingSizedRecord>(value)), true);
        else if (word == "tick")
            ok = undoRingNumber(line, value) && (script.now += uint64_t(value), true);
        else if (word == "undo")
            std::printf("undo %d\n", script.ring().undo() ? 1 : 0);
        else if (word == "redo")
            std::printf("redo %d\n", script.ring().redo() ? 1 : 0);
        else if (word == "clear")
            script.ring().clear();
        else if (word == "release")
            std::printf("release %d\n", releaseOldestUndo() ? 1 : 0);
        else if (word == "close")
            ok = undoRingNumber(line, value) && (script.close(value), true);
        else if (word == "state")
            script.printState();
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "undo-ring: line %d: %s\n", lineNumber, text.c_str());
            result = exitUsage;
        }
    }
    // Reached after a bad line too, since the loop ends without returning. The clock still refers
    // to the local script, so it must be replaced before script goes out of scope.
    books::setClock({});
    setUndoLimit(savedLimit);
    return result;
}

}  // namespace engine_probe
