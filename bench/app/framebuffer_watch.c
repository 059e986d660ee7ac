// clang-format off
/* A stopwatch that looks at the screen: reads Xvfb's framebuffer file (-fbdir, an XWD image that
 * the server keeps up to date) and times a program from its start until the screen shows what a
 * reference frame shows. Compiled by startup_to_first_picture.sh with the system's C compiler;
 * it uses nothing of the program.
 *
 *   framebuffer_watch picture W H          a test picture as PPM on stdout
 *   framebuffer_watch dump FB OUT          the screen's pixels (BGRX rows) to OUT
 *   framebuffer_watch rect FRAME           the picture's place in a dumped frame: X Y W H
 *   framebuffer_watch settle FB REF TOL MS waits until the screen matches REF (exit 1: not
 *                                          within MS)
 *   framebuffer_watch run FB REF AREA TOL FRAC HOLD_MS LIMIT_MS -- COMMAND...
 *       starts COMMAND, polls the screen every millisecond until FRAC of AREA's pixels lie
 *       within TOL of REF in every channel, prints "MS PEAK_KB" (milliseconds since the start,
 *       the process's peak resident set HOLD_MS after its start), then ends it. AREA is
 *       "rect:X,Y,W,H", "picture:X,Y,W,H" (the pixels of that rectangle that show the test
 *       picture's colours in REF) or "mask:BG" (every pixel where REF differs from the frame BG).
 *       FRAMEBUFFER_WATCH_MISSED=FILE keeps the screen of a run that never matched.
 */
// clang-format on
#define _GNU_SOURCE
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static void die(const char* what) {
    fprintf(stderr, "framebuffer_watch: %s\n", what);
    exit(2);
}

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void sleep_us(long us) {
    struct timespec t = {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, NULL);
}

/* The colours of the test picture's six fields: far apart from each other, from grey and from
 * the window's own colours. */
static const uint8_t kFields[6][3] = {{225, 30, 30},  {30, 225, 30},  {30, 30, 225},
                                      {225, 225, 30}, {30, 225, 225}, {225, 30, 225}};

static int picture(int w, int h) {
    printf("P6\n%d %d\n255\n", w, h);
    uint8_t* row = malloc((size_t)w * 3);
    if (!row) die("out of memory");
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* base = kFields[(y * 2 / h) * 3 + x * 3 / w];
            /* A soft ramp and fine grain, as a photo has: the grain costs the decoder what a
             * photo's detail does. */
            const unsigned hash =
                ((unsigned)x * 2654435761u) ^ ((unsigned)y * 40503u * 2246822519u);
            for (int c = 0; c < 3; ++c) {
                int v = base[c] + (int)(((x + 2 * y + 700 * c) / 48) % 24) - 12 +
                        (int)((hash >> (8 * c)) % 17) - 8;
                row[3 * x + c] = (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
        fwrite(row, 3, (size_t)w, stdout);
    }
    free(row);
    return 0;
}

struct Screen {
    const uint8_t* pixels; /* first row */
    int width, height, stride;
};

static uint32_t be32(const uint8_t* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

static struct Screen open_screen(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) die("cannot open the framebuffer file");
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size < 100) die("framebuffer file too small");
    const uint8_t* map = mmap(NULL, (size_t)st.st_size, PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) die("cannot map the framebuffer file");
    close(fd);
    /* The XWD header is big-endian: size, version, format, depth, width, height, ..., bits per
     * pixel (11), bytes per line (12), ..., colours (19). */
    const uint32_t headerSize = be32(map), bpp = be32(map + 44), stride = be32(map + 48);
    const uint32_t colours = be32(map + 76);
    struct Screen s = {map + headerSize + colours * 12, (int)be32(map + 16), (int)be32(map + 20),
                       (int)stride};
    if (bpp != 32 || s.width <= 0 || s.height <= 0 ||
        (uint64_t)headerSize + colours * 12 + (uint64_t)stride * (uint64_t)s.height >
            (uint64_t)st.st_size)
        die("not a 32-bit framebuffer");
    return s;
}

struct Frame {
    uint8_t* pixels;
    int width, height;
};

static struct Frame read_frame(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) die("cannot read a frame");
    int32_t size[2];
    if (fread(size, sizeof size, 1, f) != 1 || size[0] <= 0 || size[1] <= 0) die("bad frame");
    struct Frame fr = {malloc((size_t)size[0] * size[1] * 4), size[0], size[1]};
    if (!fr.pixels ||
        fread(fr.pixels, 4, (size_t)size[0] * size[1], f) != (size_t)size[0] * size[1])
        die("short frame");
    fclose(f);
    return fr;
}

static int dump(const char* fb, const char* out) {
    struct Screen s = open_screen(fb);
    FILE* f = fopen(out, "wb");
    if (!f) die("cannot write the frame");
    int32_t size[2] = {s.width, s.height};
    fwrite(size, sizeof size, 1, f);
    for (int y = 0; y < s.height; ++y)
        fwrite(s.pixels + (size_t)y * s.stride, 4, (size_t)s.width, f);
    return fclose(f) == 0 ? 0 : 2;
}

static int field_colour(const uint8_t* bgrx) {
    for (int i = 0; i < 6; ++i) {
        int ok = 1;
        for (int c = 0; c < 3 && ok; ++c) ok = abs((int)bgrx[2 - c] - kFields[i][c]) <= 48;
        if (ok) return 1;
    }
    return 0;
}

/* The picture is the block of rows whose longest run of field colours is long: the icons and
 * thumbnails elsewhere on the screen have only short runs. */
static int rect(const char* framePath) {
    struct Frame f = read_frame(framePath);
    int x0 = f.width, x1 = -1, y0 = f.height, y1 = -1;
    for (int y = 0; y < f.height; ++y) {
        int run = 0, start = 0, bestStart = 0, best = 0;
        for (int x = 0; x < f.width; ++x) {
            if (field_colour(f.pixels + ((size_t)y * f.width + x) * 4)) {
                if (run++ == 0) start = x;
                if (run > best) best = run, bestStart = start;
            } else {
                run = 0;
            }
        }
        if (best < 100) continue;
        if (bestStart < x0) x0 = bestStart;
        if (bestStart + best - 1 > x1) x1 = bestStart + best - 1;
        if (y < y0) y0 = y;
        y1 = y;
    }
    if (x1 < 0) die("no picture on the screen");
    printf("%d %d %d %d\n", x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    return 0;
}

/* The pixels compared, as offsets into the screen and into the reference frame. */
struct Area {
    size_t count;
    uint32_t* screenAt;
    uint32_t* frameAt;
};

static int near(const uint8_t* a, const uint8_t* b, int tol) {
    return abs(a[0] - b[0]) <= tol && abs(a[1] - b[1]) <= tol && abs(a[2] - b[2]) <= tol;
}

static struct Area make_area(const char* area_text, struct Screen s, struct Frame ref) {
    struct Area a = {0, malloc((size_t)s.width * s.height * 4),
                     malloc((size_t)s.width * s.height * 4)};
    if (!a.screenAt || !a.frameAt) die("out of memory");
    if (ref.width != s.width || ref.height != s.height) die("frame and screen differ in size");
    int x, y, w, h;
    const int fieldsOnly = strncmp(area_text, "picture:", 8) == 0;
    if (sscanf(area_text + (fieldsOnly ? 8 : 5), "%d,%d,%d,%d", &x, &y, &w, &h) == 4 &&
        (fieldsOnly || strncmp(area_text, "rect:", 5) == 0)) {
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > s.width || y + h > s.height)
            die("rectangle off the screen");
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) {
                /* The picture's own pixels: a small window over it may or may not be there. */
                if (fieldsOnly && !field_colour(ref.pixels + ((size_t)j * s.width + i) * 4))
                    continue;
                a.screenAt[a.count] = (uint32_t)((size_t)j * s.stride + (size_t)i * 4);
                a.frameAt[a.count++] = (uint32_t)(((size_t)j * s.width + i) * 4);
            }
    } else if (strncmp(area_text, "mask:", 5) == 0) {
        struct Frame bg = read_frame(area_text + 5);
        if (bg.width != s.width || bg.height != s.height) die("background differs in size");
        for (int j = 0; j < s.height; ++j)
            for (int i = 0; i < s.width; ++i) {
                const size_t at = ((size_t)j * s.width + i) * 4;
                if (near(bg.pixels + at, ref.pixels + at, 0)) continue;
                a.screenAt[a.count] = (uint32_t)((size_t)j * s.stride + (size_t)i * 4);
                a.frameAt[a.count++] = (uint32_t)at;
            }
        free(bg.pixels);
    } else {
        die("area is rect:X,Y,W,H, picture:X,Y,W,H or mask:BG");
    }
    if (a.count == 0) die("empty area");
    return a;
}

/* Whether FRAC of the area matches, looking at every STEP-th pixel. */
static int matches(struct Screen s, struct Frame ref, struct Area a, int tol, double frac,
                   size_t step) {
    size_t seen = 0, same = 0;
    for (size_t k = 0; k < a.count; k += step, ++seen)
        same += (size_t)near(s.pixels + a.screenAt[k], ref.pixels + a.frameAt[k], tol);
    return (double)same >= frac * (double)seen;
}

static int settle(const char* fb, const char* refPath, int tol, int limitMs) {
    struct Screen s = open_screen(fb);
    struct Frame ref = read_frame(refPath);
    char area_text[64];
    snprintf(area_text, sizeof area_text, "rect:0,0,%d,%d", s.width, s.height);
    struct Area a = make_area(area_text, s, ref);
    const double end = now_ms() + limitMs;
    while (now_ms() < end) {
        if (matches(s, ref, a, tol, 0.9999, 1)) return 0;
        sleep_us(5000);
    }
    return 1;
}

static long peak_kb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kb = -1;
    if (!f) return kb;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmHWM: %ld", &kb) == 1) break;
    fclose(f);
    return kb;
}

static int run(char** argv, int argc) {
    if (argc < 10 || strcmp(argv[9], "--") != 0) die("run FB REF AREA TOL FRAC HOLD LIMIT -- CMD");
    struct Screen s = open_screen(argv[2]);
    struct Frame ref = read_frame(argv[3]);
    struct Area a = make_area(argv[4], s, ref);
    const int tol = atoi(argv[5]);
    const double frac = atof(argv[6]);
    const int holdMs = atoi(argv[7]), limitMs = atoi(argv[8]);
    /* A sparse look first keeps the poll cheap on a core the program shares. */
    const size_t sparse = a.count > 20000 ? 61 : 1;
    const double start = now_ms();
    const pid_t child = fork();
    if (child < 0) die("cannot fork");
    if (child == 0) {
        execvp(argv[10], argv + 10);
        _exit(127);
    }
    double seen = -1;
    while (now_ms() - start < limitMs) {
        if (matches(s, ref, a, tol, frac, sparse) && matches(s, ref, a, tol, frac, 1)) {
            seen = now_ms() - start;
            break;
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            printf("ended %ld\n", -1L);
            return 1;
        }
        sleep_us(1000);
    }
    /* What the screen showed instead, for a look at a run that never matched. */
    const char* keep = getenv("FRAMEBUFFER_WATCH_MISSED");
    if (seen < 0 && keep && *keep) dump(argv[2], keep);
    while (now_ms() - start < holdMs) sleep_us(5000);
    const long kb = peak_kb(child);
    kill(child, SIGTERM);
    for (int i = 0; i < 400 && waitpid(child, NULL, WNOHANG) == 0; ++i) sleep_us(5000);
    if (waitpid(child, NULL, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    if (seen < 0) {
        printf("timeout %ld\n", kb);
        return 1;
    }
    printf("%.1f %ld\n", seen, kb);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "picture") == 0) return picture(atoi(argv[2]), atoi(argv[3]));
    if (argc == 4 && strcmp(argv[1], "dump") == 0) return dump(argv[2], argv[3]);
    if (argc == 3 && strcmp(argv[1], "rect") == 0) return rect(argv[2]);
    if (argc == 6 && strcmp(argv[1], "settle") == 0)
        return settle(argv[2], argv[3], atoi(argv[4]), atoi(argv[5]));
    if (argc >= 2 && strcmp(argv[1], "run") == 0) return run(argv, argc);
    die("usage: picture W H | dump FB OUT | rect FRAME | settle FB REF TOL MS | run ...");
    return 2;
}
