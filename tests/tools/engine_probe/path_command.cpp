/*
 * Runs a script of path edits, one per line, and writes the resulting path as a record, points, a
 * filled picture or a dump. PathScript holds the path, the indexes by which lines name points and
 * segments, and the undo and redo lists, which the engine lines and the pen tools share.
 * pathCommand offers each line first to snapshotLine and then to runLine, which passes it to the
 * engine lines, the tools, the plain edits or the text lines. The first line that cannot be run
 * stops the script, and the outputs named on the command line are then not written.
 */
#include "tests/tools/engine_probe/path_command.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bitmap/geometry/bezier_subdivide.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/path_slot.h"
#include "engine/stroke/path_dump.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/path_record.h"
#include "engine/stroke/path_undo.h"
#include "engine/tree/scan/polygon_spans.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/path_engine_script.h"
#include "tests/tools/engine_probe/path_text_command.h"
#include "tests/tools/engine_probe/path_tool_script.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;
using namespace engine_probe;

// A script line that cannot be run gets an exit code of its own.
constexpr int exitBadLine = 3;

// Also serves for input that cannot be read and output that cannot be written, not only for bad
// arguments.
int pathUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe path: %s\n"
                 "usage: engine_probe path SCRIPT [record=OUT.bin] [read=IN.bin] "
                 "[points=OUT.txt] [fill=W,H,OUT.pam] [dump=OUT.txt] [scale=S]\n",
                 why);
    return exitUsage;
}

struct ScriptError {
    int line;
};

// The script's path and what it made, with its undo lists.
struct PathScript {
    std::unique_ptr<Basis> path;
    // An object's place in these lists is the index a script line uses. Entries are not erased
    // when an object is removed, so later indexes do not shift. The lists own nothing.
    std::vector<Pt*> points;
    std::vector<UnitBez*> segments;
    // The chain that seg lines are drawing: its first segment and the one to continue from. Both
    // are null when the next seg has to start a new chain.
    UnitBez* chainFirst = nullptr;
    UnitBez* last = nullptr;
    // Two stacks with the newest record at the back; undo and redo move records from one to the
    // other.
    std::vector<std::unique_ptr<Undo>> done, undone;
    float scale = 0;                   // the view scale of the tools' events; 0 without a view
    std::unique_ptr<PathTools> tools;  // after the undo lists: pen records outlive the pen
    std::unique_ptr<PathEngineLines> engineLines;  // the engine's path mode, made on first use

    // Made on the first tool line and kept. The tools get the undo lists by reference, so their
    // edits and the plain ones form one history.
    PathTools& toolsFor() {
        if (!tools) tools = std::make_unique<PathTools>(*path, done, undone, scale);
        return *tools;
    }

    // Takes ownership of the record. A null record means nothing to undo and leaves the redo list
    // alone; a real one clears it, since the undone edits no longer fit the path.
    void record(Undo* r) {
        if (!r) return;
        done.emplace_back(r);
        undone.clear();
    }
    // The insertion goes into the caller's batch rather than straight into done, so that one undo
    // takes back the whole line.
    Pt* newPoint(TmpPoint at, UndoAry& records) {
        auto* p = new Pt(at);
        records.add(path->insert(p, true, true));
        points.push_back(p);
        return p;
    }
};

bool readNumbers(std::istringstream& in, float* out, int n) {
    for (int i = 0; i < n; ++i)
        if (!(in >> out[i])) return false;
    return true;
}

// Null for a missing or out-of-range index, and also for an object that does not belong to the
// path at the moment, such as one that was removed.
template <class T>
T* indexed(const std::vector<T*>& list, std::istringstream& in, const Basis& path) {
    long i = -1;
    if (!(in >> i) || i < 0 || i >= static_cast<long>(list.size())) return nullptr;
    T* o = list[static_cast<size_t>(i)];
    return o->owner == &path ? o : nullptr;
}

// One script line; false for a line that cannot be run.
bool runLine(PathScript& s, const std::string& text) {
    std::istringstream in(text);
    std::string word;
    // Blank lines and # comments count as run.
    if (!(in >> word) || word[0] == '#') return true;
    Basis& path = *s.path;
    if (PathEngineLines::isEngineWord(word)) {
        if (!s.engineLines)
            s.engineLines = std::make_unique<PathEngineLines>(path, s.done, s.undone);
        std::string rest;
        return s.engineLines->runLine(word, in) && !(in >> rest);
    }
    // move has two meanings: with a tool chosen it goes to the tool, otherwise it falls through to
    // the plain move of the selection further down.
    if (PathTools::isToolWord(word) && (word != "move" || (s.tools && s.tools->hasTool()))) {
        std::string rest;
        return s.toolsFor().runLine(word, in) && !(in >> rest);
    }
    if (word == "seg") {
        float v[8];
        if (!readNumbers(in, v, 8)) return false;
        auto records = std::make_unique<UndoAry>();
        // The new segment continues the chain only if it starts exactly where the last one ended
        // and that one has no successor. After `seg 0 0 1 0 2 0 3 0`, a seg starting at 3 0 reuses
        // point 3 and adds points 4 to 6; starting at 3.1 0 it would begin a new chain with four
        // new points.
        UnitBez* prev = s.last && s.last->pts[3] &&
                                s.last->pts[3]->position() == TmpPoint{v[0], v[1]} &&
                                !s.last->chainNext
                            ? s.last
                            : nullptr;
        Pt* p0 = prev ? prev->pts[3] : s.newPoint({v[0], v[1]}, *records);
        Pt* p1 = s.newPoint({v[2], v[3]}, *records);
        Pt* p2 = s.newPoint({v[4], v[5]}, *records);
        Pt* p3 = s.newPoint({v[6], v[7]}, *records);
        auto* seg = new UnitBez(p0, p1, p2, p3);
        if (prev) {
            prev->chainNext = seg;
            seg->chainPrev = prev;
        } else {
            s.chainFirst = seg;
        }
        records->add(path.insert(seg, true, true));
        s.segments.push_back(seg);
        s.last = seg;
        s.record(records.release());
    } else if (word == "chain") {
        // Only the drawing state is dropped. The path does not change, so there is nothing to
        // record for undo.
        s.last = nullptr;
        s.chainFirst = nullptr;
    } else if (word == "close") {
        // Needs a chain in progress whose two ends are both free. A chain of a single segment is
        // linked to itself.
        if (!s.last || !s.chainFirst || s.last->chainNext || s.chainFirst->chainPrev) return false;
        s.last->chainNext = s.chainFirst;
        s.chainFirst->chainPrev = s.last;
        s.record(new UndoChainCut(s.last, false));
        // The closed chain is forgotten, so the next seg starts a new one even at the same
        // position.
        s.last = nullptr;
        s.chainFirst = nullptr;
    } else if (word == "activate") {
        std::string what;
        in >> what;
        if (what == "all") {
            // As select-all does: the selection is dropped first, then every segment joins.
            auto records = std::make_unique<UndoAry>();
            records->add(path.deactivateAll(true));
            auto* all = new UndoActiveAll(&path, true);
            for (UnitBez* seg : s.segments)
                if (seg->owner == &path) {
                    // The record of each single activation is thrown away, because the one
                    // UndoActiveAll stands for all the segments collected in it.
                    delete path.activate(seg, false, true);
                    all->objects.add(seg);
                }
            records->add(all);
            s.record(records.release());
        } else if (what == "none") {
            s.record(path.deactivateAll(true));
        } else if (what == "point" || what == "seg") {
            Base* o = what == "point" ? static_cast<Base*>(indexed(s.points, in, path))
                                      : indexed(s.segments, in, path);
            if (!o) return false;
            s.record(path.activate(o, true, true));
        } else {
            return false;
        }
    } else if (word == "transform") {
        std::string which;
        float v[5];
        if (!(in >> which) || (which != "sel" && which != "all") || !readNumbers(in, v, 5))
            return false;
        float more[4];
        int extra = 0;
        while (extra < 4 && in >> more[extra]) ++extra;
        // The optional numbers come in pairs, so 1 or 3 of them are refused. Two give the centre,
        // as in `10 20` for (10, 20), and two more the offset; a pair that was not given is passed
        // as null.
        if (extra != 0 && extra != 2 && extra != 4) return false;
        const TmpPoint centre{more[0], more[1]}, offset{more[2], more[3]};
        s.record(path.transform(which == "sel", v[0] != 0, v[1] != 0, v[2], v[3], v[4],
                                extra == 4 ? &offset : nullptr, extra >= 2 ? &centre : nullptr,
                                true, true));
    } else if (word == "remove") {
        std::string what;
        in >> what;
        Base* o = what == "point" ? static_cast<Base*>(indexed(s.points, in, path))
                  : what == "seg" ? indexed(s.segments, in, path)
                                  : nullptr;
        if (!o) return false;
        s.record(path.removeCascade(o, true, true));
        // The removal may have taken either end of the chain being drawn, so drawing starts
        // afresh.
        s.last = nullptr;
        s.chainFirst = nullptr;
    } else if (word == "reverse") {
        UnitBez* seg = indexed(s.segments, in, path);
        if (!seg) return false;
        s.record(seg->reverseChain(true));
    } else if (word == "move") {
        float d[2];
        if (!readNumbers(in, d, 2)) return false;
        path.moveActive({d[0], d[1]});
        path.invalidateViews(true);
        // moveActive is called for its effect alone, so the undo record is made by hand and must
        // carry the same offset.
        s.record(new UndoMove(&path, {d[0], d[1]}));
    } else if (word == "copy") {
        path.guidesDirty = 1;
        // Brings the selection sets up to date before the copy is taken from them.
        path.rebuildSelectionSets();
        Array<Base*> copies;
        path.copySelectedUnits(copies);
        auto records = std::make_unique<UndoAry>();
        // Copied points and Bezier segments get the next free indexes in their own lists, in the
        // order of the copies. Copies of other kinds join the path without an index.
        for (Base* o : copies) {
            records->add(path.insert(o, true, true));
            if (o->isPt()) s.points.push_back(static_cast<Pt*>(o));
            if (o->kind() == kindUnitBez) s.segments.push_back(static_cast<UnitBez*>(o));
        }
        s.record(records.release());
    } else if (word == "undo" || word == "redo") {
        // One piece of code serves both words with the lists swapped. The same apply() is used
        // each way, so a record has to be able to reverse its own effect.
        auto& from = word == "undo" ? s.done : s.undone;
        auto& to = word == "undo" ? s.undone : s.done;
        if (from.empty()) return false;
        from.back()->apply();
        to.push_back(std::move(from.back()));
        // A negative result means the word is not a text line either and the line is refused. Text
        // lines return here and skip the check for leftover words below.
        from.pop_back();
    } else if (const int textLine = runPathTextLine(path, word, in); textLine >= 0) {
        return textLine == 1;
    } else {
        return false;
    }
    // Leftover words refuse the line, but only after its edit has been made; the command stops at
    // that point.
    std::string rest;
    return !(in >> rest);
}

// A chain flattened to straight pieces, with its closed state kept beside the polygon for the
// points output.
struct PathChain {
    TmpPolygon flat;
    bool closed = false;
};

// Gives one entry per chain, in the order in which the path's walk first meets a segment of it.
// The marks are cleared first; chainPolyline is relied on to mark the whole chain, otherwise it
// would come out once for every segment.
std::vector<PathChain> flattenedChains(Basis& path) {
    std::vector<PathChain> chains;
    path.setVisited(0);
    path.forEach([&](Base* o) {
        if (o->kind() != kindUnitBez || static_cast<Unit*>(o)->visited) return;
        auto* seg = static_cast<Unit*>(o);
        TmpPolyPolygon control;
        chainPolyline(*seg, control);
        PathChain chain;
        // The start of an open chain has no predecessor, so one that has a predecessor belongs to
        // a ring.
        chain.closed = seg->chainStart()->chainPrev != nullptr;
        flattenBezierChain(control[0], chain.flat, 1.0f, 16);
        chains.push_back(std::move(chain));
    });
    return chains;
}

// Closing counts as part of the write, because buffered bytes may fail only then. After a short
// write the unique_ptr still closes the file.
bool writeText(const char* file, const std::string& text) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file, "wb"), std::fclose);
    return f && std::fwrite(text.data(), 1, text.size(), f.get()) == text.size() &&
           std::fclose(f.release()) == 0;
}

struct PathFillImage {
    long width = 0, height = 0;
    std::vector<uint16_t> samples;
    // Adds coverage to the pixels x0 up to but not including x1, clipped to the picture. Sums stop
    // at 65535, so 60000 plus 10000 does not wrap around.
    void add(int x0, int x1, int y, int c) {
        if (y < 0 || y >= height) return;
        for (long x = std::max<long>(x0, 0); x < std::min<long>(x1, width); ++x) {
            uint16_t& v = samples[size_t(y * width + x)];
            v = static_cast<uint16_t>(std::min(65535, v + c));
        }
    }
    // Together with run, the callback form that the span filler expects; u is the PathFillImage
    // handed to it.
    static void pixel(void* u, int x, int y, int c) {
        static_cast<PathFillImage*>(u)->add(x, x + 1, y, c);
    }
    static void run(void* u, int x0, int x1, int y, int c) {
        static_cast<PathFillImage*>(u)->add(x0, x1, y, c);
    }
};

bool writeFill(const char* fillOption, const std::vector<PathChain>& chains) {
    long w = 0, h = 0;
    int used = 0;
    // %n is reached only after the second comma, so used stays 0 for `100,50` and the option is
    // refused. For `100,50,out.pam` it is 7, where the file name begins. The area limit still lets
    // 4096 x 4096 through.
    if (std::sscanf(fillOption, "%ld,%ld,%n", &w, &h, &used) != 2 || used == 0 || w < 1 || h < 1 ||
        w > 65535 || h > 65535 || w * h > (long{1} << 24))
        return false;
    const char* file = fillOption + used;
    PathFillImage image{w, h, std::vector<uint16_t>(size_t(w * h), 0)};
    TmpPolyPolygon polygons;
    for (const PathChain& c : chains) {
        // Works on a copy, since every chain is closed for filling while the caller's chain may be
        // open.
        TmpPolygon p = c.flat;
        p.closed = 1;
        if (p.count > 0) polygons.add(p);
    }
    // Without a polygon the picture is still written, all zero.
    if (polygons.count > 0)
        fillOutlineSpans(polygons, PathFillImage::pixel, PathFillImage::run, &image, 0xFFFF, false);
    std::string out = "P7\nWIDTH " + std::to_string(w) + "\nHEIGHT " + std::to_string(h) +
                      "\nDEPTH 1\nMAXVAL 65535\nTUPLTYPE GRAYSCALE\nENDHDR\n";
    // High byte first, as PAM wants for a MAXVAL above 255.
    for (uint16_t v : image.samples) {
        out += static_cast<char>(v >> 8);
        out += static_cast<char>(v & 0xFF);
    }
    return writeText(file, out);
}

// The flattened chains' points, one "x y" line each, every chain closed or open.
std::string pointsText(const std::vector<PathChain>& chains) {
    std::string text;
    char row[64];
    for (const PathChain& c : chains) {
        for (const TmpPoint& p : c.flat) {
            // Nine significant digits are enough to get the same float back on reading.
            std::snprintf(row, sizeof row, "%.9g %.9g\n", p.x, p.y);
            text += row;
        }
        text += c.closed ? "closed\n" : "open\n";
    }
    return text;
}

// "snapshot DUMP [POINTS]" writes the dump (and the points) the script would leave if it ended
// there, in the same order as at its end, so that one run shows the states before an edit, after
// it, undone and redone, without a probe start for each. -1: another line; 0: refused; 1: written.
int snapshotLine(Basis& path, const std::string& text) {
    std::istringstream in(text);
    std::string word, dump, points, rest;
    if (!(in >> word) || word != "snapshot") return -1;
    if (!(in >> dump)) return 0;
    in >> points;
    if (in >> rest) return 0;
    const std::vector<PathChain> chains = flattenedChains(path);
    // The points go first; if they cannot be written, the dump is not attempted.
    if (!points.empty() && !writeText(points.c_str(), pointsText(chains))) return 0;
    return writeText(dump.c_str(), describePath(path)) ? 1 : 0;
}

}  // namespace

int engine_probe::pathCommand(int argc, char** argv) {
    const char *script = nullptr, *recordOut = nullptr, *readIn = nullptr, *pointsOut = nullptr,
               *fill = nullptr, *dumpOut = nullptr, *scaleArg = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char* a = argv[i];
        // Matches NAME= at the start of the argument and leaves value pointing into argv. For the
        // name record, `record=a` gives `a`, while `records=a` does not match because the
        // character after the name is not an equals sign.
        auto option = [a](const char* name, const char*& value) {
            const size_t n = std::strlen(name);
            if (std::strncmp(a, name, n) != 0 || a[n] != '=') return false;
            value = a + n + 1;
            return true;
        };
        if (option("record", recordOut) || option("read", readIn) || option("points", pointsOut) ||
            option("fill", fill) || option("dump", dumpOut) || option("scale", scaleArg))
            continue;
        if (pathTextOption(a)) continue;
        // An argument with an equals sign is never taken for the script, so a mistyped option is
        // reported instead of opened. A second plain argument is refused too.
        if (std::strchr(a, '=') || script) return pathUsage("unknown argument");
        script = a;
    }
    if (!script) return pathUsage("missing SCRIPT");
    std::ifstream scriptFile(script);
    if (!scriptFile) return pathUsage("cannot read SCRIPT");
    try {
        installPathRecordReader();
        PathScript s;
        if (scaleArg && !(std::sscanf(scaleArg, "%f", &s.scale) == 1 && s.scale > 0))
            return pathUsage("scale must be a positive number");
        if (readIn) {
            std::ifstream in(readIn, std::ios::binary);
            if (!in) return pathUsage("cannot read the record");
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
            s.path = readPath(arc);
            if (!s.path) throwError(errMalformed);  // dropped: a point out of range
            // Objects from the record get their indexes in the order of the path's walk, so the
            // script can name them; those it makes itself follow after.
            s.path->forEach([&s](Base* o) {
                if (o->isPt()) s.points.push_back(static_cast<Pt*>(o));
                if (o->kind() == kindUnitBez) s.segments.push_back(static_cast<UnitBez*>(o));
            });
        } else {
            s.path = std::make_unique<Basis>();
        }
        std::string line;
        // Lines count from 1, blank and comment lines included, so the number matches a text
        // editor's.
        for (int number = 1; std::getline(scriptFile, line); ++number) {
            const int snapshot = snapshotLine(*s.path, line);
            // 0 is a snapshot line that failed; a negative value means another kind of line, which
            // runLine then gets.
            if (snapshot == 0 || (snapshot < 0 && !runLine(s, line))) {
                std::fprintf(stderr, "engine_probe path: line %d cannot be run: %s\n", number,
                             line.c_str());
                return exitBadLine;
            }
        }
        if (recordOut) {
            BuffArc arc(1 << 16, 1 << 16);
            writePathContent(arc, *s.path);
            if (!writeText(recordOut, std::string(arc.bytes().begin(), arc.bytes().end())))
                return pathUsage("cannot write the record");
        }
        // Flattened once, after the last line, and shared by the points and the fill.
        const std::vector<PathChain> chains = flattenedChains(*s.path);
        if (pointsOut && !writeText(pointsOut, pointsText(chains)))
            return pathUsage("cannot write the points");
        if (fill && !writeFill(fill, chains)) return pathUsage("fill must be W,H,OUT.pam");
        if (dumpOut && !writeText(dumpOut, describePath(*s.path)))
            return pathUsage("cannot write the dump");
        if (std::string why; !writePathTextOutputs(*s.path, why)) return pathUsage(why.c_str());
    } catch (Err code) {
        // An engine error ends the run here; files written before it, such as snapshots, stay.
        std::fprintf(stderr, "engine_probe path: error %d\n", static_cast<int>(code));
        return exitEngineError;
    }
    return exitOk;
}
