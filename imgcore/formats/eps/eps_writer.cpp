// The writer of the PostScript part: comments, prolog, image procedure and the samples.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "imgcore/core/jqw32lib.h"
#include "imgcore/formats/eps/eps_coder.h"

namespace EPS_FILE {

namespace {

// The image procedure of a colour model with its channels and pad channels.
struct ImageProc {
    // Used three times in the output, which must agree: in the %ImageData comment, in the
    // definition of the procedure and in its call.
    const char* name;
    int channels, pads;
};

// Any model other than grey and CMYK is written as RGB.
ImageProc procOf(int model) {
    if (model == PIXMODEL_GREY) return {"imageGRAY", 1, 0};
    if (model == PIXMODEL_CMYK) return {"imageCMYK", 4, 1};
    return {"imageRGB", 3, 1};
}

// Points of a pixel edge at a resolution.
double pointsOf(int pixels, int dpi) {
    // 300 pixels at 150 dpi give 144 points.
    return pixels * 72.0 / dpi;
}

}  // namespace

// Also sets up the band for the preview pass of EPSWp. The first band ends at the image height
// when the band has more rows than the image.
void EpsIO::EPSWr::makeBand() {
    m_io.makeBand(m_io.bandRows(kWholeWriteBand));
    m_io.m_bandTop = 0;
    m_io.m_bandEnd = std::min(m_io.m_band.rows(), m_io.m_info.pixInfo.height);
}

void EpsIO::EPSWr::beginImage() {
    makeBand();
    const PixInfo_t& p = m_io.m_info.pixInfo;
    // Holds one channel of one row at 8 bits a sample, the unit in which writeRows sends colour
    // data.
    m_row.assign(static_cast<size_t>(Band::rowBytesOf(p.width, 8)), 0);
    // Twice the data size, since hexadecimal text takes two characters a byte, kept within 4096
    // and 32768: 10000 bytes of data ask for 20000.
    const long size = std::min(32768L, std::max(4096L, 2L * m_io.m_info.dataSize));
    useBuffer(size, 4096);
    m_stream.begin(2, -1);
    static constexpr const char* kLineEnds[3] = {"\r\n", "\r", "\n"};
    m_stream.setLineEnd(kLineEnds[std::min<int>(m_io.m_opt[2], 2)], 250);
    writeHeader();
    m_stream.setLineLength(80);  // 40 samples a line of hexadecimal text
}

// The order matters to the interpreter: the strings and readdata must be defined before the image
// procedure runs, and the procedure's name comes last because it reads its samples from the file
// right behind that name.
void EpsIO::EPSWr::writeHeader() {
    EpsStream& s = m_stream;
    const PixInfo_t& p = m_io.m_info.pixInfo;
    const ImageProc proc = procOf(p.model);
    const bool binary = m_io.m_opt[1] == 1;
    const int x = std::max(1, p.xResolution), y = std::max(1, p.yResolution);
    const RECT& a = p.area;

    s.printf("%%!PS-Adobe-3.0 EPSF-3.0\n");
    s.printf("%%%%Creator: %s\n", JQW32LIB::appTitle());
    s.printf("%%%%Title: %s\n", m_io.m_title.c_str());
    char date[200] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y/%m/%d (%A)  %H:%M:%S", &local);
    s.printf("%%%%CreationDate: %s\n", date);
    const double box[4] = {pointsOf(a.left, x), pointsOf(a.top, y), pointsOf(a.right, x),
                           pointsOf(a.bottom, y)};
    s.printf("%%%%BoundingBox: %d %d %d %d\n", static_cast<int>(std::floor(box[0] + 0.5)),
             static_cast<int>(std::floor(box[1] + 0.5)), static_cast<int>(std::floor(box[2] + 0.5)),
             static_cast<int>(std::floor(box[3] + 0.5)));
    s.printf("%%%%HiResBoundingBox: %.4f %.4f %.4f %.4f\n", box[0], box[1], box[2], box[3]);
    s.printf("%%%%EndComments\n");
    s.printf("%%%%BeginProlog\n");
    s.printf("%%%%EndProlog\n");
    s.printf("%%%%BeginSetup\n");
    s.printf("%%%%EndSetup\n");
    // A 640 by 480 RGB image in hexadecimal gives 640 480 8 3 1 640 2 "imageRGB": three channels,
    // one pad channel and 640 bytes for each channel's line.
    s.printf("%%ImageData: %d %d %d %d %d %d %d \"%s\"\n", p.width, p.height, 8, proc.channels,
             proc.pads, (8 * p.width + 7) / 8, binary ? 1 : 2, proc.name);
    s.printf("/width  %d def\n", p.width);
    s.printf("/height %d def\n", p.height);
    s.printf("/glevel %d def\n", 8);
    s.printf("/xdpi %d def\n", x);
    s.printf("/ydpi %d def\n", y);
    s.printf("/xdot { 72.0 xdpi div mul } def\n");
    s.printf("/ydot { 72.0 ydpi div mul } def\n");
    for (int i = 1; i <= proc.channels + proc.pads; ++i)
        s.printf("/str%d  %d string def\n", i, p.width);
    // Expects a string on the stack; exch puts the file beneath it as the read operators require,
    // and pop drops their success flag, leaving the data for image or colorimage.
    s.printf("/readdata {currentfile exch %s pop} def\n", binary ? "readstring" : "readhexstring");
    s.printf("/%s\n", proc.name);
    // Image space is a unit square with y going up. With the negative height, y = 1 maps to row 0,
    // so the first row written lands at the top; the other matrix puts it at the bottom.
    const char* matrix =
        m_io.m_opt[3] == 1 ? "[width 0 0 height 0 0]" : "[width 0 0 height neg 0 height]";
    s.printf("{ width height glevel %s\n", matrix);
    if (p.model == PIXMODEL_GREY) {
        s.printf("  { str1 readdata } image\n");
    } else if (p.model == PIXMODEL_CMYK) {
        s.printf("  systemdict /colorimage known\n");
        s.printf("  { { str1 readdata }\n");
        s.printf("    { str2 readdata }\n");
        s.printf("    { str3 readdata }\n");
        // The last source returns black from str4, then reads the pad run into str5 and discards
        // it. Without that read, the next row would take the pad samples for its cyan.
        s.printf("    { str4 readdata str5 readdata pop } true 4 colorimage\n");
        s.printf("  }\n");
        // Without colorimage the four colour runs are read and dropped, and the pad run, which
        // holds luminance, is drawn as a grey image.
        s.printf("  { { str1 readdata pop\n");
        s.printf("      str2 readdata pop\n");
        s.printf("      str3 readdata pop\n");
        s.printf("      str4 readdata pop\n");
        s.printf("      str5 readdata } image\n");
        s.printf("  } ifelse\n");
    } else {
        s.printf("  systemdict /colorimage known\n");
        s.printf("  { { str1 readdata }\n");
        s.printf("    { str2 readdata }\n");
        // As for CMYK, the pad run is consumed along with the last colour, here blue, to stay in
        // step with the file.
        s.printf("    { str3 readdata str4 readdata pop } true 3 colorimage\n");
        s.printf("  }\n");
        s.printf("  { { str1 readdata pop\n");
        s.printf("      str2 readdata pop\n");
        s.printf("      str3 readdata pop\n");
        s.printf("      str4 readdata } image\n");
        s.printf("  } ifelse\n");
    }
    s.printf("} def\n");
    s.printf("gsave\n");
    s.printf("0 0 translate\n");
    // Scales the unit square to the printed size in points: width 300 at 150 dpi becomes 144.
    s.printf("width xdot height ydot scale\n");
    s.printf("newpath\n");
    // Binary samples follow a lone CR at once; text starts on a line of its own.
    s.printf("%s%c", proc.name, binary ? 13 : 10);
}

void EpsIO::EPSWr::writeRun(const uint8_t* bytes, int n) {
    if (m_io.m_opt[1] == 1)
        m_stream.writeBytes(bytes, n);
    else
        m_stream.writeHex(bytes, n);
}

// The runs of a row must come in the order in which the image procedure fills str1, str2 and so
// on. In hexadecimal the column carries over from run to run, so an RGB row 100 pixels wide makes
// 400 bytes, or ten full lines of 80 digits.
void EpsIO::EPSWr::writeRows(int rows) {
    const PixInfo_t& p = m_io.m_info.pixInfo;
    static constexpr int kRgb[] = {PIXBITS_RED, PIXBITS_GREEN, PIXBITS_BLUE, PIXBITS_GREY};
    static constexpr int kCmyk[] = {PIXBITS_CYAN, PIXBITS_MAGENTA, PIXBITS_YELLOW, PIXBITS_BLACK,
                                    PIXBITS_GREY};
    for (int r = 0; r < rows; ++r) {
        if (p.model == PIXMODEL_GREY) {
            // A grey band row already has one byte a pixel, so it goes out directly; taking the
            // width leaves out any padding at the row's end.
            writeRun(m_io.m_band.row(r), p.width);
            continue;
        }
        // The colour runs, then the luminance as the pad run.
        const bool cmyk = p.model == PIXMODEL_CMYK;
        for (int i = 0; i < (cmyk ? 5 : 4); ++i) {
            m_io.m_map.getPix(0, r, cmyk ? kCmyk[i] : kRgb[i], p.width, m_row.data());
            writeRun(m_row.data(), p.width);
        }
    }
}

void EpsIO::EPSWr::endImage() {
    // Sets grestore apart from the last sample. The stream is ended before its buffer goes, and
    // EPSWp::endImage relies on that when it takes the file position next.
    m_stream.newLine();
    m_stream.puts("grestore\n");
    m_stream.end();
    releaseBuffer();
}

}  // namespace EPS_FILE
