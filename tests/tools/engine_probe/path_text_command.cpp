/*
 * Lets a path script set a line of text, measure it along the path, and write an icon and the
 * guide handles of the path to files. The options and the last text line are kept in one static
 * state, which the script lines, the drafter's question for text attributes and the final output
 * step share. Text arrives as UTF-8 and is converted to CP932 before its codes are taken.
 * Measuring installs the font environment first, since glyph advances come from there.
 */
#include "tests/tools/engine_probe/path_text_command.h"

#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <memory>
#include <vector>

#include "engine/bitmap/node/stroke_view.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/stroke/guides.h"
#include "engine/stroke/path_ops.h"
#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/view/path_view.h"
#include "engine/stroke/view/view_icon.h"
#include "platform/host/glyph_outline.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;

// Glyph advances from the platform's fonts (fontconfig and FreeType, the Japanese faces by
// the IPA fonts); faces may arrive as CP932 bytes.
class PathTextFonts : public JQGlobal::Env {
  public:
    void createFont(const char* face, int32_t height, bool italic, int32_t step) override {
        font_ = GlyphFont::create(face, height, italic, step);
    }
    void glyphOutline(uint32_t code, TmpPolyPolygon& outline, float* advance) override {
        // Without a font the outline is left as it came and the advance is 0, so the caller still
        // gets a defined width.
        if (font_) {
            font_->outline(code, outline, advance);
        } else if (advance) {
            *advance = 0;
        }
    }

  private:
    std::unique_ptr<GlyphFont> font_;
};

// Installed as the environment on first use. The first font made starts FreeType's library;
// making one before the holder exists lets the holder (and its font) go first at exit.
void pathTextUseFonts() {
    static const bool started = GlyphFont::create(kDefaultTextFace, 0, false, 1) != nullptr;
    static PathTextFonts fonts;
    // Fontconfig keeps its configuration until told to let it go.
    static const int released = std::atexit(FcFini);
    (void)started;
    (void)released;
    // Set again at each call, while the statics above are made only once.
    JQGlobal::setEnvironment(&fonts);
}

// Lives as long as the process. The two option pointers are borrowed from the command line, not
// copied, so the arguments must stay in place until the outputs are written.
struct PathTextState {
    bool hasRequest = false;
    TextRequest request;
    const char* icon = nullptr;
    const char* handles = nullptr;

    void useFonts() { pathTextUseFonts(); }
};

PathTextState& pathTextState() {
    static PathTextState state;
    return state;
}

// CP932 bytes of UTF-8 text; false when it is not UTF-8 or has no CP932 form.
bool pathTextCp932(const std::string& utf8, std::string& out) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::vector<char> in(utf8.begin(), utf8.end());
    // A CP932 character takes at most two bytes and a UTF-8 one at least one, so twice the input
    // is enough: three bytes of one kana get a buffer of 10 and use 2.
    std::vector<char> buffer(utf8.size() * 2 + 4);
    char* from = in.data();
    size_t fromLeft = in.size();
    char* to = buffer.data();
    size_t toLeft = buffer.size();
    const size_t done = iconv(cd, &from, &fromLeft, &to, &toLeft);
    // Closed before the result is checked, so a failed conversion releases it too.
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) return false;
    out.assign(buffer.data(), static_cast<size_t>(to - buffer.data()));
    return true;
}

// The whole text must be a number: 12.5 passes, 12px and an empty text do not. The output is
// written even on failure.
bool pathTextNumber(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

bool pathTextInteger(const std::string& text, int32_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The range is checked on the long, before narrowing: where long has 64 bits, 3000000000 is
    // refused instead of wrapping. The output is set only on success.
    if (text.empty() || !end || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// text "UTF-8" [face=] [size=] [spacing=] [align=] [dir=]
bool pathTextRequest(std::istringstream& in, TextRequest& request) {
    std::string text;
    if (!(in >> std::quoted(text))) return false;
    std::string bytes;
    if (!pathTextCp932(text, bytes)) return false;
    request.codes = codesFromCp932(bytes);
    std::string option;
    // Options are split at white space, so a value cannot hold a space: the rest of it would be
    // read as an option without an equals sign and fail the line.
    while (in >> option) {
        const size_t eq = option.find('=');
        if (eq == std::string::npos) return false;
        const std::string name = option.substr(0, eq), value = option.substr(eq + 1);
        bool ok = true;
        if (name == "face") {
            std::string face;
            ok = pathTextCp932(value, face);
            request.face.set(face.c_str());
        } else if (name == "size") {
            ok = pathTextNumber(value, request.size);
        } else if (name == "spacing") {
            ok = pathTextNumber(value, request.spacing);
        } else if (name == "align") {
            ok = pathTextInteger(value, request.alignment) && request.alignment >= 0 &&
                 request.alignment <= 3;
        } else if (name == "dir") {
            ok = pathTextInteger(value, request.direction) && request.direction >= 0 &&
                 request.direction <= 5;
        } else {
            ok = false;
        }
        if (!ok) return false;
    }
    return true;
}

// The first text of the path (oldest first) with the chain that carries it; without one the
// text of the last text line along the path's first chain.
struct PathTextSubject {
    // Points either to a text owned by the path or to the one in requested, so a subject must not
    // outlive its path.
    const AttrStringBody* text = nullptr;
    std::unique_ptr<AttrStringBody> requested;
    TmpPolyPolygon chain;
};

bool pathTextSubject(Basis& path, PathTextSubject& subject) {
    path.forEach([&subject](Base* o) {
        if (!subject.text && o->kind() == kindAttrString)
            subject.text = dynamic_cast<const AttrStringBody*>(o);
    });
    if (subject.text) {
        Array<Base*> holders;
        subject.text->collectHolders(holders);
        // Only the first unit among the holders gives the chain; with no unit there the chain
        // stays empty and the subject still counts as found.
        for (Base* h : holders) {
            if (!h->isUnit()) continue;
            chainPolyline(*static_cast<Unit*>(h), subject.chain);
            break;
        }
        return true;
    }
    if (!pathTextState().hasRequest) return false;
    subject.requested = makeTextAttr(pathTextState().request);
    subject.text = subject.requested.get();
    path.chainPolylines(subject.chain, 0);
    return true;
}

// The file is closed by hand on the success path because buffered bytes may fail to reach the disk
// only then. After a short write the pointer's deleter closes it.
bool pathTextWrite(const char* file, const std::string& bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file, "wb"), std::fclose);
    return f && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() &&
           std::fclose(f.release()) == 0;
}

bool pathTextWriteIcon(Basis& path, const char* option, std::string& why) {
    int w = 0, h = 0, dw = 0, dh = 0, used = 0;
    // The %n stores how far the scan came without adding to the count of 4, and stays 0 if the
    // last comma is missing. For 64,48,640,480,out.pam it gives 14, where the file name starts.
    if (std::sscanf(option, "%d,%d,%d,%d,%n", &w, &h, &dw, &dh, &used) != 4 || used == 0 || w < 1 ||
        h < 1 || w > 4096 || h > 4096 || dw < 0 || dh < 0) {
        why = "icon must be W,H,DOCW,DOCH,OUT.pam";
        return false;
    }
    ViewIcon icon(&path, w, h, dw, dh);
    while (icon.render(5) != 0) {
    }
    int32_t width = 0, height = 0;
    const uint8_t* planes = icon.pixels(width, height, 0);
    std::string out = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                      "\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n";
    // The icon comes as three planes one after the other and is written pixel by pixel. For 2 by 2
    // pixels a plane is 4 bytes, so pixel 1 takes bytes 1, 5 and 9.
    const size_t plane = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < plane; ++i)
        for (size_t c = 0; c < 3; ++c) out += static_cast<char>(planes[c * plane + i]);
    if (!pathTextWrite(option + used, out)) {
        why = "cannot write the icon";
        return false;
    }
    return true;
}

// Nine significant digits are enough to read a float back exactly.
void pathTextPoint(std::string& out, const TmpPoint& p) {
    char text[64];
    std::snprintf(text, sizeof text, " %.9g %.9g", p.x, p.y);
    out += text;
}

bool pathTextWriteHandles(Basis& path, const char* file, std::string& why) {
    installPathViews();
    path.guidesDirty = 1;
    View view(&path, 0);
    view.rebuild();
    std::string out;
    // Each guide gives one line, its kind followed by its coordinates: a point guide has two
    // numbers, a line guide four, anchor first. Other kinds give the number alone.
    for (Guide* g : view.guides) {
        out += std::to_string(g->kind());
        switch (g->kind()) {
            case 1:
                pathTextPoint(out, static_cast<GuidePt*>(g)->position);
                break;
            case 2:
                for (const TmpPoint& p : static_cast<GuideBez*>(g)->positions)
                    pathTextPoint(out, p);
                break;
            case 3:
                pathTextPoint(out, static_cast<GuideLine*>(g)->anchorPosition);
                pathTextPoint(out, static_cast<GuideLine*>(g)->controlPosition);
                break;
            default:
                break;
        }
        out += '\n';
    }
    if (!pathTextWrite(file, out)) {
        why = "cannot write the handles";
        return false;
    }
    return true;
}

}  // namespace

// Keeps a pointer to the part after the equals sign; a repeated option replaces the earlier one.
bool engine_probe::pathTextOption(const char* argument) {
    PathTextState& state = pathTextState();
    if (std::strncmp(argument, "icon=", 5) == 0) {
        state.icon = argument + 5;
        return true;
    }
    if (std::strncmp(argument, "handles=", 8) == 0) {
        state.handles = argument + 8;
        return true;
    }
    return false;
}

int engine_probe::runPathTextLine(Basis& path, const std::string& word, std::istringstream& in) {
    PathTextState& state = pathTextState();
    if (word == "text") {
        // Parsed into a local first, so a line that fails leaves the previous text request in
        // force.
        TextRequest request;
        if (!pathTextRequest(in, request)) return 0;
        state.request = std::move(request);
        state.hasRequest = true;
        return 1;
    }
    if (word != "measure" && word != "bounds") return -1;
    std::string rest;
    // These two words take no arguments, so anything after them makes the line fail.
    if (in >> rest) return 0;
    state.useFonts();
    PathTextSubject subject;
    if (!pathTextSubject(path, subject)) return 0;
    if (word == "measure") {
        const TextMeasure m = subject.text->measure();
        std::printf("%.9g %.9g %.9g %d\n", m.width, m.height, m.advanceSum, m.count);
    } else {
        const FRectF r = subject.text->pathBounds(subject.chain);
        if (r.valid()) {
            std::printf("%.9g %.9g %.9g %.9g\n", r.x0, r.y0, r.x1, r.y1);
        } else {
            std::printf("empty\n");
        }
    }
    return 1;
}

bool engine_probe::probeAskTextAttributes(Array<Attr*>& list) {
    PathTextState& state = pathTextState();
    if (!state.hasRequest) return false;
    state.useFonts();
    return answerTextAttributes(state.request, list);
}

// The icon goes first, and if it fails the handles are not written. An option that was not given
// is passed over.
bool engine_probe::writePathTextOutputs(Basis& path, std::string& why) {
    const PathTextState& state = pathTextState();
    if (state.icon && !pathTextWriteIcon(path, state.icon, why)) return false;
    if (state.handles && !pathTextWriteHandles(path, state.handles, why)) return false;
    return true;
}
