/*
 * Turns a host's text request into the attribute objects the path code stores. The text arrives as
 * character codes, which codesFromCp932 can produce from bytes; makeTextAttr then builds one
 * attribute from the request, and answerTextAttributes puts a separate new one into each list
 * position.
 */
#include "engine/stroke/text/text_request.h"

#include "engine/stroke/text/attr_string_body.h"

namespace JQ::FStroke {

namespace {

bool requestIsCp932Lead(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace

std::vector<uint16_t> codesFromCp932(std::string_view bytes) {
    std::vector<uint16_t> codes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, a lone 0x82 would otherwise widen to the code 0xFF82.
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (requestIsCp932Lead(b) && i + 1 < bytes.size()) {
            // The increment consumes the trail byte too, so 0x82 0x6C gives the single code
            // 0x826C.
            codes.push_back(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(bytes[++i])));
        } else {
            codes.push_back(b);
        }
    }
    return codes;
}

std::unique_ptr<AttrStringBody> makeTextAttr(const TextRequest& request) {
    auto text = std::make_unique<AttrStringBody>();
    text->align = request.alignment;
    text->dir = request.direction;
    text->append(std::make_unique<FatFontName>(request.face.text));
    text->append(std::make_unique<FatFontSize>(request.size));
    text->append(std::make_unique<FatCharSpace>(request.spacing));
    text->append(std::make_unique<FatItalic>(0));
    text->append(std::make_unique<FatColor>(0, 0, 0));
    text->append(std::make_unique<FatOpeque>(0xFFFF));
    // An empty text keeps its six settings but gets no string entry.
    if (!request.codes.empty()) text->append(std::make_unique<FatString>(request.codes));
    return text;
}

bool answerTextAttributes(const TextRequest& request, Array<Attr*>& list) {
    if (list.count == 0) {
        list.add(makeTextAttr(request).release());
        return true;
    }
    for (Attr*& entry : list) entry = makeTextAttr(request).release();
    return true;
}

}  // namespace JQ::FStroke
