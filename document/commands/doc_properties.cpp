#include "document/commands/doc_properties.h"

#include <cstdio>
#include <filesystem>

#include "app/text/cp932_convert.h"
#include "document/commands/doc_properties_facts.h"
#include "document/zud_doc.h"

namespace {

std::string propShown(const std::string& cp932) {
    return utf8FromCp932Text(cp932).value_or(std::string());
}

// Writes the UTF-8 text into the CP932 field through the setter; untouched when it has no form.
template <typename Set>
void propTake(const std::string& utf8, Set set) {
    if (std::optional<std::string> bytes = cp932FromUtf8(utf8)) set(*bytes);
}

}  // namespace

DocPropertiesFields collectDocumentProperties(CZudDoc& doc) {
    DocPropertiesFields f;
    ZudDocImageState& s = doc.state;
    const std::string& path = doc.GetPathName();
    f.windowTitle = (path.empty() ? std::string(kNewFileTitle) : shortenDisplayPath(path)) +
                    kPropertiesTitleSuffix;
    f.type = kNativeTypeName;
    f.created = f.modified = f.accessed = kUnknownDate;
    std::optional<DocFileFacts> facts;
    if (!path.empty()) {
        const std::filesystem::path file(path);
        f.name = file.filename().string();
        f.location = shortenDisplayPath(file.parent_path().string() + "/");
        facts = readDocFileFacts(path);
    }
    if (facts) {
        f.size = fileSizeText(facts->size);
        if (facts->created) f.created = localTimeText(*facts->created, true);
        f.modified = localTimeText(facts->modified, true);
        f.accessed = localTimeText(facts->accessed, false);
        f.readOnly = facts->readOnly ? 1 : 0;
        f.hidden = facts->hidden ? 1 : 0;
        f.iconFile = path;
        f.accessDate = f.accessed;
    }

    SummaryInfo& sum = s.summary;
    f.summary.appName = propShown(sum.appName());
    f.summary.title = propShown(sum.title());
    f.summary.subject = propShown(sum.subject());
    f.summary.author = propShown(sum.author());
    f.summary.manager = propShown(s.info.manager);
    f.summary.company = propShown(s.info.company);
    f.summary.category = propShown(s.info.category);
    f.summary.keywords = propShown(sum.keywords());
    f.summary.comments = propShown(sum.comments());

    sum.setLastSaveTimeNow();
    f.createTime = sum.createTimeText();
    f.saveTime = sum.lastSaveText();
    f.printTime = sum.lastPrintedText();
    f.lastAuthor = propShown(sum.lastAuthor());
    f.revision = propShown(sum.revision());
    f.editTime = sum.editTimeText();
    char text[64];
    std::snprintf(text, sizeof text, "横%d   縦%d", s.getWidth(), s.getHeight());
    f.imageSize = text;
    std::snprintf(text, sizeof text, "%d", s.image ? s.image->childCount() : 0);
    f.layerCount = text;
    const bool cmyk = s.info.colorMode == 1;
    const bool deep = s.info.bitsPerChannel == 16;
    f.colorModel = cmyk ? "CMYK" : "RGB";
    f.colors =
        cmyk ? (deep ? "64ﾋﾞｯﾄ" : "32ﾋﾞｯﾄ") : (deep ? "48ﾋﾞｯﾄ(281兆色)" : "24ﾋﾞｯﾄ(1600万色)");
    return f;
}

void applyDocumentSummary(CZudDoc& doc, const DocSummaryTexts& t) {
    SummaryInfo& sum = doc.state.summary;
    DocFileInfo& info = doc.state.info;
    propTake(t.title, [&](const std::string& v) { sum.setTitle(v); });
    propTake(t.subject, [&](const std::string& v) { sum.setSubject(v); });
    propTake(t.author, [&](const std::string& v) { sum.setAuthor(v); });
    propTake(t.keywords, [&](const std::string& v) { sum.setKeywords(v); });
    propTake(t.comments, [&](const std::string& v) { sum.setComments(v); });
    propTake(t.manager, [&](const std::string& v) { info.manager = v; });
    propTake(t.company, [&](const std::string& v) { info.company = v; });
    propTake(t.category, [&](const std::string& v) { info.category = v; });
    doc.SetModifiedFlag(true);
}
