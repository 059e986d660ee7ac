// Appends the factory texture samples to a sample file: make_texture_samples FILE colour|tone
// IMAGE... adds one list record (top row 0, the first sample selected) holding one texture sample
// per image, each the image at 100 % as the texture pages make it from a file: an 8-bit RGB layer
// with a fully opaque opacity plane. The colour file's texture list and the tone file's tone
// texture list are the last of their files, so the record goes at the end.

#include <QImage>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "app/native/stdio_arc.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"

namespace {

constexpr int32_t kLargestSide = 256;  // the factory textures are small pictures of our own

std::unique_ptr<JQ::FBitmap> textureLayer(const char* path) {
    const QImage picture =
        QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull() || picture.width() > kLargestSide || picture.height() > kLargestSide)
        return nullptr;
    std::unique_ptr<JQ::FBitmap> layer =
        createRgbLayer(picture.width(), picture.height(), true, false, 8);
    if (!layer) return nullptr;
    layer->newOpeque(0xFFFF, 8);  // the pictures are opaque
    for (int32_t y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int32_t x = 0; x < picture.width(); ++x) {
            const uint16_t rgb[3] = {static_cast<uint16_t>(qRed(line[x]) * 257),
                                     static_cast<uint16_t>(qGreen(line[x]) * 257),
                                     static_cast<uint16_t>(qBlue(line[x]) * 257)};
            for (int32_t c = 0; c < 3; ++c) layer->plane(c)->setPixel({x, y}, rgb[c], false);
        }
    }
    return layer;
}

template <class Record>
bool writeSample(JQ::ARCBase& arc, std::unique_ptr<JQ::FBitmap> image) {
    Record record;
    record.block().kind = JQ::colorKindTexture;
    if (!record.setTexture(std::move(image), 1.0f)) return false;
    return Record::writeTagged(record, arc);
}

}  // namespace

int main(int argc, char** argv) {
    const bool colour = argc >= 3 && std::string_view(argv[2]) == "colour";
    const bool tone = argc >= 3 && std::string_view(argv[2]) == "tone";
    if (!colour && !tone) {
        std::fprintf(stderr, "usage: make_texture_samples FILE colour|tone IMAGE...\n");
        return 1;
    }
    ensureEngineServices();
    std::vector<std::unique_ptr<JQ::FBitmap>> images;
    for (int i = 3; i < argc; ++i) {
        images.push_back(textureLayer(argv[i]));
        if (!images.back()) {
            std::fprintf(stderr, "make_texture_samples: cannot read %s\n", argv[i]);
            return 1;
        }
    }
    std::FILE* file = std::fopen(argv[1], "ab");
    if (!file) {
        std::fprintf(stderr, "make_texture_samples: cannot open %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    try {
        StdioWriteArc arc(file);
        arc.writeInt(0);                        // top row
        arc.writeInt(images.empty() ? -1 : 0);  // selected sample
        arc.writeInt(static_cast<int32_t>(images.size()));
        for (auto& image : images) {
            ok = ok && (colour ? writeSample<JQ::DataColorParaBase>(arc, std::move(image))
                               : writeSample<JQ::DataToneParaBase>(arc, std::move(image)));
        }
    } catch (const std::exception&) {
        ok = false;
    } catch (...) {
        ok = false;
    }
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "make_texture_samples: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
