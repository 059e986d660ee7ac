// PSD structure: description, image choice, layer records, resources and refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/format_table.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/formats/psd/psd_keys.h"
#include "tests/imgcore/formats/psd/psd_driver.h"
#include "tests/imgcore/formats/psd/psd_writer.h"

using namespace psdtest;

namespace {

// A layer of RGB colour (id 0 red, 1 green, 2 blue) over its rectangle, with transparency.
Layer rgbLayer(int top, int left, int bottom, int right, uint8_t r, uint8_t g, uint8_t b,
               bool alpha = true, const std::string& name = "Layer") {
    // Right and bottom edges are exclusive, so (1, 1, 3, 3) gives planes of 2 x 2. The planes are
    // sized here once; a test that edits the rectangle afterwards leaves the data at its old size.
    const int w = right - left, h = bottom - top;
    Layer l{.top = top, .left = left, .bottom = bottom, .right = right, .name = name};
    // Id -1 is the transparency channel. It goes first, so with alpha the red channel is
    // channels[1], and without it channels[0]; tests that patch a channel by index depend on this.
    if (alpha) l.channels.push_back(flat(-1, w, h, 255));
    l.channels.push_back(flat(0, w, h, r));
    l.channels.push_back(flat(1, w, h, g));
    l.channels.push_back(flat(2, w, h, b));
    return l;
}

// Three normal layers on a 4 x 3 canvas, merged image grey 9.
File threeLayers() {
    File f{.width = 4, .height = 3};
    // Layers are listed from the bottom up, the order in which they are written. Their reds 10, 20
    // and 30 all differ from the merged 9, so one red value tells which image was delivered.
    f.layers = {rgbLayer(0, 0, 1, 1, 10, 0, 0, true, "bottom"),
                rgbLayer(1, 1, 3, 3, 20, 0, 0, true, "middle"),
                rgbLayer(0, 2, 2, 4, 30, 0, 0, true, "top")};
    f.image = planes(4, 3, {9, 9, 9});
    return f;
}

int openError(const Bytes& file) {
    return transferError(writeTemp("f.psd", file));
}

}  // namespace

TEST(Psd, BlendAndAdjustmentKeys) {
    // Keys count with case and padding: "lum " is 7, while "Norm" and "lum" ending in a zero byte
    // give 0, the same answer as the unknown "xxxx".
    const struct {
        const char* key;
        int code;
    } blends[] = {{"norm", 1},  {"lum ", 7},  {"Norm", 0},  {"lum\0", 0}, {"diss", 10},
                  {"div ", 16}, {"idiv", 17}, {"hLit", 12}, {"mul ", 8},  {"xxxx", 0}};
    for (const auto& c : blends) EXPECT_EQ(PSD_FILE::blendCode(c.key), c.code) << c.key;
    EXPECT_TRUE(PSD_FILE::isAdjustmentKey("levl"));
    EXPECT_TRUE(PSD_FILE::isAdjustmentKey("hue "));
    EXPECT_FALSE(PSD_FILE::isAdjustmentKey("luni"));
    EXPECT_FALSE(PSD_FILE::isAdjustmentKey("Levl"));
}

TEST(Psd, FlatFileDescribedAndDeliveredAsOneImage) {
    File f{.width = 3, .height = 2};
    f.image = planes(3, 2, {200, 100, 50});
    const std::string path = writeTemp("flat.psd", build(f));
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(PSD_FILE::instance(), path, info), 1);
    EXPECT_EQ(info.pixInfo.model, PIXMODEL_RGB);
    EXPECT_EQ(info.pixInfo.bitsPerPixel, 24);
    EXPECT_EQ(info.pixInfo.samplesPerPixel, 3);
    EXPECT_EQ(info.pixInfo.opacity, 0);
    EXPECT_EQ(info.pixInfo.hasAlpha, 1);
    EXPECT_EQ(info.imageCount, 1);
    EXPECT_EQ(info.dataSize, 2 * 12);  // rows of 9 bytes padded to 12
    const Transfer t = transfer(path, sinkCaps(32767));
    ASSERT_EQ(t.count, 1);
    EXPECT_EQ(t.images[0].name, "");
    // RGB32_t lists blue, green, red, alpha, so the planes 200, 100, 50 come back in reverse.
    EXPECT_EQ(t.images[0].subs[0].at(2, 1), (RGB32_t{50, 100, 200, 255}));
}

TEST(Psd, ImageChoiceFollowsTheSink) {
    File f = threeLayers();
    const std::string placeholder = writeTemp("l30.psd", build(f));
    const Transfer all = transfer(placeholder, sinkCaps(32767));
    ASSERT_EQ(all.count, 3);
    const char* names[] = {"bottom", "middle", "top"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(all.images[i].name, names[i]);
        EXPECT_EQ(all.images[i].img.imageCount, 3);
        // The image's area is the whole canvas for each layer, in the order left, top, right,
        // bottom. The layer's own rectangle is found in its sub-image, as checked after the loop.
        EXPECT_EQ(all.images[i].img.area, (RECT{0, 0, 4, 3}));
    }
    EXPECT_EQ(all.images[1].subs[0].info.area, (RECT{1, 1, 3, 3}));
    EXPECT_EQ(all.images[2].subs[0].at(3, 0), (RGB32_t{0, 0, 30, 255}));

    // Raw merged data is always usable (3025); PackBits with equal channel lengths is
    // Photoshop's placeholder (30), and a negative count says the merged image is usable.
    File packed = threeLayers();
    packed.compression = 1;
    packed.image.clear();
    // Three channels of three rows need nine counts, stored before the first row. Each is 5: one
    // PackBits header byte and four literal bytes. They must stay equal, or the data no longer
    // looks like the placeholder.
    for (int i = 0; i < 9; ++i) pushBE16(packed.image, 5);
    for (int i = 0; i < 9; ++i) append(packed.image, packLiteral(Bytes(4, 9)));
    File negative = packed;
    negative.negativeCount = true;
    const struct {
        File file;
        int flags;
        uint8_t wantRed;
        const char* why;
    } cases[] = {
        {f, 0, 9, "one image without bit 17: the merged image"},
        {f, CAPS_MERGED_IF_USABLE, 9, "raw merged data is usable"},
        {packed, 0, 9, "placeholder, without bit 17: still the merged image"},
        {packed, CAPS_MERGED_IF_USABLE, 10, "placeholder with bit 17: the bottom layer"},
        {negative, CAPS_MERGED_IF_USABLE, 9, "negative count: usable merged image"},
    };
    for (const auto& c : cases) {
        // Pixel (0, 0) lies inside the bottom layer, so its red separates the two sources: 9 from
        // the merged image, 10 from the layer.
        const Transfer one = transfer(writeTemp("one.psd", build(c.file)), sinkCaps(1, c.flags));
        ASSERT_EQ(one.count, 1) << c.why;
        EXPECT_EQ(one.images[0].subs[0].at(0, 0).r, c.wantRed) << c.why;
    }
    // The last argument asks for the merged image although this sink takes all three layers. No
    // layer covers pixel (3, 2), so its 9 must be merged data.
    const Transfer merged = transfer(placeholder, sinkCaps(32767), true);
    ASSERT_EQ(merged.count, 1);
    EXPECT_EQ(merged.images[0].subs[0].at(3, 2).r, 9);
}

TEST(Psd, LayerRecordFieldsMaskAndAdjustmentLayers) {
    File f{.width = 4, .height = 3};
    Layer masked = rgbLayer(0, 0, 2, 2, 1, 2, 3, false, "masked");
    masked.key = "lum ";
    masked.opacity = 128;
    masked.flags = 2 | 1;  // hidden, protected
    masked.mask = maskData(1, 1, 3, 3, 255);
    // The mask plane has id -2 and takes its size from the mask's rectangle, not the layer's. Both
    // are 2 x 2 here, but the mask lies one pixel further down and right.
    masked.channels.push_back(flat(-2, 2, 2, 7));
    Layer levels = rgbLayer(0, 0, 1, 1, 0, 0, 0, false, "levels");
    levels.extraBlocks = infoBlock("levl", Bytes(4, 0));
    f.layers = {masked, levels};
    f.image = planes(4, 3, {0, 0, 0});
    const std::string path = writeTemp("mask.psd", build(f));

    const Transfer t = transfer(path, sinkCaps(32767, capsModelBit(12) | capsModelBit(14)));
    ASSERT_EQ(t.count, 2);
    const Image& m = t.images[0];
    // 7 is what blendCode gives for "lum ". The flags value 3 splits into bit 0, protected, and
    // bit 1, hidden, which is reported the other way round as visible 0.
    EXPECT_EQ(m.img.blendMode, 7);
    EXPECT_EQ(m.img.opacity, 128);
    EXPECT_EQ(m.img.visible, 0);
    EXPECT_EQ(m.img.protect, 1);
    ASSERT_EQ(m.img.layerCount, 2);
    EXPECT_EQ(m.subs[1].info.model, PIXMODEL_KIND12);
    EXPECT_EQ(m.subs[1].info.area, (RECT{1, 1, 3, 3}));
    EXPECT_EQ(m.subs[1].info.opacity, 255);
    // Pixel (2, 2) is within the mask's rectangle and shows the stored 7. Pixel (0, 0) is outside
    // it and takes the default colour 255 given to maskData.
    EXPECT_EQ(m.subs[1].at(2, 2), (RGB32_t{7, 7, 7, 255}));
    EXPECT_EQ(m.subs[1].at(0, 0), (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(t.images[1].subs[0].info.model, PIXMODEL_KIND14);

    // A sink without kind 14 does not get the adjustment layer; without kind 12 no mask.
    const Transfer plain = transfer(path, sinkCaps(32767));
    ASSERT_EQ(plain.count, 1);
    EXPECT_EQ(plain.images[0].img.layerCount, 1);
    EXPECT_EQ(plain.images[0].img.imageCount, 1);
}

TEST(Psd, TransparencyChannelOfTheMergedImageByName) {
    const uint8_t ja[] = {0x93, 0xA7, 0x96, 0xBE, 0x95, 0x94, 0x95, 0xAA};
    const struct {
        Bytes name;
        int mode, channels;
        bool alpha;
        const char* why;
    } cases[] = {
        {Bytes{'T', 'r', 'a', 'n', 's', 'p', 'a', 'r', 'e', 'n', 'c', 'y'}, 3, 4, true, "English"},
        {Bytes(ja, ja + 8), 3, 4, true, "Japanese"},
        {Bytes{'A', 'l', 'p', 'h', 'a', ' ', '1'}, 3, 4, false, "another name"},
        {Bytes{'T', 'r', 'a', 'n', 's', 'p', 'a', 'r', 'e', 'n', 'c', 'y'}, 2, 2, false,
         "indexed files have no transparency"},
    };
    for (const auto& c : cases) {
        File f{.channels = c.channels, .width = 2, .height = 1, .mode = c.mode};
        if (c.mode == 2) {
            // The table holds 256 reds, then 256 greens, then 256 blues. Byte 5 is therefore the
            // red of entry 5, not the blue of entry 1.
            f.colorData.assign(768, 0);
            f.colorData[5] = 255;  // entry 5 red
            f.image = planes(2, 1, {5, 0});
        } else {
            // The fourth plane is zero throughout, so both pixels become transparent if it is
            // taken as transparency and stay at alpha 255 if it is not.
            f.image = planes(2, 1, {10, 20, 30, 0});
        }
        // Names in resource 1006 carry their length in front, so "Transparency" is stored as the
        // byte 12 and then its characters.
        Bytes names{static_cast<uint8_t>(c.name.size())};
        append(names, c.name);
        f.resources = resource(1006, names);
        const Transfer t = transfer(writeTemp("alpha.psd", build(f)), sinkCaps(32767));
        const Sub& s = t.images[0].subs[0];
        EXPECT_EQ(s.info.hasAlpha, c.alpha ? 1 : 0) << c.why;
        EXPECT_EQ(s.at(1, 0).a, c.alpha ? 0 : 255) << c.why;
        if (c.mode == 2) {
            EXPECT_EQ(s.at(0, 0), (RGB32_t{0, 0, 255, 255})) << c.why;
        }
    }
}

TEST(Psd, ResolutionAndEmptyLayerInfo) {
    auto res = [](uint32_t fixed) {
        Bytes d;
        pushBE32(d, fixed);
        pushBE16(d, 1);
        pushBE16(d, 1);
        pushBE32(d, fixed);
        pushBE16(d, 1);
        pushBE16(d, 1);
        return resource(1005, d);
    };
    File f{.width = 1, .height = 1};
    f.image = planes(1, 1, {1, 2, 3});
    // The value is 16.16 fixed point. 299.6 * 65536 is cut to 19634585, and the expected 300 shows
    // that the reader rounds; dropping the fraction would give 299.
    f.resources = res(static_cast<uint32_t>(299.6 * 65536));
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(PSD_FILE::instance(), writeTemp("r.psd", build(f)), info), 1);
    EXPECT_EQ(info.pixInfo.xResolution, 300);
    f.resources = res(0);
    ASSERT_EQ(readInfoOf(PSD_FILE::instance(), writeTemp("r0.psd", build(f)), info), 1);
    int sx = 0, sy = 0;
    // A stored resolution of 0 falls back to the screen's, which differs between machines, so the
    // expected value is asked for here.
    getScreenDPI(&sx, &sy);
    EXPECT_EQ(info.pixInfo.xResolution, sx);

    // A layer section whose layer info is empty holds no layers: a flat file.
    f.emptyLayerInfo = true;
    const Transfer t = transfer(writeTemp("empty.psd", build(f)), sinkCaps(32767));
    ASSERT_EQ(t.count, 1);
    EXPECT_EQ(t.images[0].subs[0].at(0, 0), (RGB32_t{3, 2, 1, 255}));
}

TEST(Psd, RefusalsAtOpen) {
    auto with = [](auto change) {
        // The change is made to a fresh valid file before build computes the lengths. A wrong
        // length therefore needs one of the delta fields, or a patch to the finished bytes as for
        // hugeInfo.
        File f = threeLayers();
        change(f);
        return build(f);
    };
    Bytes shortCounts = with([](File& f) {
        f.compression = 1;
        f.image.clear();
        // Nine counts of 400 promise 3600 bytes, while the rows that follow take 9 * 5 = 45.
        for (int i = 0; i < 9; ++i) pushBE16(f.image, 400);  // promises more than the file holds
        for (int i = 0; i < 9; ++i) append(f.image, packLiteral(Bytes(4, 9)));
    });
    Bytes hugeInfo = with([](File&) {});
    // Offset 38 is the 26-byte header plus the lengths of the colour data, the resources and the
    // layer section. It is the top byte of the layer info length, and stays so only while colour
    // data and resources are empty.
    hugeInfo[26 + 4 + 4 + 4] = 0x7F;  // layer info length beyond its section
    // The codes form groups: NO_TYPE for a foreign signature or version, NOT_FORMAT for a mode or
    // depth that is not handled, UNREADABLE for a field that breaks a rule, DAMAGED for a length
    // reaching past what encloses it. In the duplicate case channels[1] is red, and id 2 makes it
    // a second blue.
    const struct {
        Bytes file;
        int code;
        const char* why;
    } cases[] = {
        {with([](File& f) { f.sig = "8BPX"; }), IXERR_NO_TYPE, "signature"},
        {with([](File& f) { f.version = 2; }), IXERR_NO_TYPE, "version 2 (large documents)"},
        {with([](File& f) { f.mode = 9; }), IXERR_NOT_FORMAT, "Lab"},
        {with([](File& f) { f.depth = 32; }), IXERR_NOT_FORMAT, "32 bits"},
        {with([](File& f) { f.channels = 0; }), IXERR_UNREADABLE, "no channels"},
        {with([](File& f) { f.colorData.assign(4, 0); }), IXERR_UNREADABLE, "colour data in RGB"},
        {with([](File& f) { f.compression = 2; }), IXERR_UNREADABLE, "compression 2"},
        {with([](File& f) { f.resources = resource(1005, Bytes(16, 0)), f.resources[0] = 'X'; }),
         IXERR_UNREADABLE, "resource without 8BIM"},
        {with([](File& f) { f.layers[1].sig = "8BIN"; }), IXERR_UNREADABLE, "blend signature"},
        {with([](File& f) { f.layers[1].channels[1].id = 2; }), IXERR_UNREADABLE,
         "duplicate channel ids"},
        {with([](File& f) { f.layers[2].extraDelta = 1000; }), IXERR_DAMAGED,
         "extra data beyond the layer info"},
        {with([](File& f) { f.layers[2].channels[0].lengthDelta = 100000; }), IXERR_DAMAGED,
         "channel lengths beyond the layer info"},
        {with([](File& f) { f.layers[0].bottom = -5; }), IXERR_UNREADABLE, "upside-down rectangle"},
        {with([](File& f) { f.layers[0].right = 1 << 20; }), IXERR_UNREADABLE,
         "a layer far wider than any canvas"},
        {shortCounts, IXERR_DAMAGED, "merged PackBits counts beyond the file"},
        {hugeInfo, IXERR_DAMAGED, "layer info length beyond the section"},
    };
    for (const auto& c : cases) EXPECT_EQ(openError(c.file), c.code) << c.why;
}

TEST(Psd, IndexedFileWithWrongColourDataIsNotAFormat) {
    File f{.channels = 1, .width = 1, .height = 1, .mode = 2};
    // An indexed file needs 768 bytes, three for each of 256 entries; this is one short. Surplus
    // colour data in an RGB file gives IXERR_UNREADABLE instead.
    f.colorData.assign(767, 0);
    f.image = {0};
    // The colour data length is checked against the mode table after the mode's rule.
    EXPECT_EQ(openError(build(f)), IXERR_NOT_FORMAT);
}

TEST(Psd, RegisteredAfterPngReadOnlyWithItsOptionRecord) {
    std::vector<std::string> names;
    for (iIMGIO* io : builtinImgHandlers())
        if (io->loadType()) names.push_back(io->loadType()->name);
    const auto psd = std::find(names.begin(), names.end(), "PSD");
    ASSERT_NE(psd, names.end());
    // This must hold before the next line looks at psd - 1, which does not exist if PSD comes
    // first.
    ASSERT_NE(psd, names.begin());
    EXPECT_EQ(*(psd - 1), "PNG");
    PSD_FILE::PsdIO& h = PSD_FILE::instance();
    EXPECT_EQ(h.saveType(), nullptr);
    EXPECT_EQ(std::string(h.loadType()->ext), "psd");
    EXPECT_EQ(h.loadType()->optSize, 11);
    alignas(4) uint8_t rec[16];
    // The fill value makes the later check of rec[10] meaningful: a 0 there, in the last of the 11
    // bytes, must have been written by defLoadInfo.
    std::fill(std::begin(rec), std::end(rec), 0xAB);
    auto* info = reinterpret_cast<iIMGIO::DLGINFO*>(rec);
    ASSERT_EQ(h.defLoadInfo(11, info, 0), info);
    EXPECT_EQ(info->size, 11);
    EXPECT_EQ(info->flags, iIMGIO::DLGINFO::LOAD);
    EXPECT_EQ(rec[10], 0);
    EXPECT_EQ(h.defLoadInfo(11, nullptr, 0), nullptr);
}

TEST(Psd, TargetLayerAndProgressRows) {
    File f = threeLayers();
    Bytes target;
    // Counting starts at 0, so 1 is the layer named "middle".
    pushBE16(target, 1);  // counted from the bottom layer
    f.resources = resource(1024, target);
    const std::string path = writeTemp("target.psd", build(f));
    const Transfer t = transfer(path, sinkCaps(32767));
    ASSERT_EQ(t.count, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.images[i].img.active, i == 1 ? 1 : 0) << i;
    // Progress: each layer's rows, clipped to the canvas (every layer then counts 3 rows).
    EXPECT_EQ(t.images[0].img.totalRows, 9);
    PixCaps_t unclipped = sinkCaps(32767);
    // Without this bit each layer counts its own height, 1, 2 and 2 rows, so the total falls from
    // 9 to 5.
    unclipped.flags &= ~CAPS_CLIP_LAYERS;
    const Transfer u = transfer(path, unclipped);
    EXPECT_EQ(u.images[0].img.totalRows, 1 + 2 + 2);
    EXPECT_EQ(u.images[1].subs[0].info.area, (RECT{1, 1, 3, 3}));
}

TEST(Psd, ThumbnailPreviewChecksItsSizes) {
    // A 2 x 1 raw thumbnail in resource 1036: red, green, blue order.
    auto thumb = [](int width, int compressed) {
        Bytes d;
        // The fields are format 0 (raw), width, height 1, bytes per row 6, total size 6 and
        // compressed size. Row size and data stay fixed for two pixels, so another width
        // contradicts them.
        for (int v : {0, width, 1, 6, 6, compressed}) pushBE32(d, static_cast<uint32_t>(v));
        pushBE16(d, 24);
        pushBE16(d, 1);
        append(d, Bytes{255, 0, 0, 0, 0, 255});
        return resource(1036, d);
    };
    File f{.width = 1, .height = 1};
    f.image = planes(1, 1, {1, 2, 3});
    f.resources = thumb(2, 6);
    PSD_FILE::PsdIO& h = PSD_FILE::instance();
    const std::string path = writeTemp("thumb.psd", build(f));
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(h, path, info), 1);
    EXPECT_EQ(info.previewWidth, 2);
    EXPECT_EQ(info.previewHeight, 1);
    DIBmp preview(2, 1, 32);
    ASSERT_EQ(h.loadPreview(path.c_str(), nullptr, &info, &preview, 0), 1);
    RGB32_t px[2];
    preview.getPix(0, 0, 2, px);
    EXPECT_EQ(px[0], (RGB32_t{0, 0, 255, 255}));
    EXPECT_EQ(px[1], (RGB32_t{255, 0, 0, 255}));
    // Another size draws nothing and still answers 1.
    DIBmp other(3, 1, 32);
    ASSERT_EQ(h.loadPreview(path.c_str(), nullptr, &info, &other, 0), 1);
    RGB32_t blank[3];
    other.getPix(0, 0, 3, blank);
    // The thumbnail's first pixel is red, so a red of 0 here means that nothing was drawn.
    EXPECT_EQ(blank[0].r, 0);
    // Sizes the resource cannot hold give no thumbnail at all.
    for (const auto& [width, compressed] : {std::pair{2, 600}, std::pair{2, -1}, std::pair{0, 6}}) {
        // The data holds 6 bytes, so 600 is too long; -1 is written as 0xFFFFFFFF, and width 0 has
        // no pixels.
        f.resources = thumb(width, compressed);
        const std::string bad = writeTemp("badthumb.psd", build(f));
        ASSERT_EQ(readInfoOf(h, bad, info), 1);
        EXPECT_EQ(info.previewWidth, 0) << compressed;
        EXPECT_EQ(h.loadPreview(bad.c_str(), nullptr, &info, &preview, 0), 1);
    }
    // Rows that would reach past the data are not drawn either.
    f.resources = thumb(3, 6);
    const std::string wide = writeTemp("wide.psd", build(f));
    ASSERT_EQ(readInfoOf(h, wide, info), 1);
    // This bitmap has the claimed width of 3, so a size mismatch cannot be what stops the drawing.
    // Three pixels need 9 bytes, but a row has 6.
    DIBmp three(3, 1, 32);
    EXPECT_EQ(h.loadPreview(wide.c_str(), nullptr, &info, &three, 0), 1);
    three.getPix(0, 0, 3, blank);
    EXPECT_EQ(blank[0].r, 0);
}
