/*
 * Gathers the texts of the properties dialog and stores the edited summary back. The stored texts
 * are CP932 and the dialog's are UTF-8, so the summary is converted on the way out and again on
 * the way back; the comments also switch between CR LF and LF. The caller must keep the summary as
 * gathered and hand it back with the edited one, because the difference between the two decides
 * what is written.
 */
#include "document/commands/doc_properties.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/text/cp932_convert.h"
#include "document/commands/doc_properties_facts.h"
#include "document/zud_doc.h"

namespace {

// The stored comments end their lines with CR LF, as the format has them; the dialog's
// multi-line field works with LF.
std::string propReplaced(std::string text, std::string_view from, std::string_view to) {
    // The search resumes behind the inserted text, so an LF put in by a replacement is not found
    // again: a single LF becomes CR LF once, where a search from the same place would never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// What a field shows: a byte that starts no CP932 character shows as U+FFFD, not as an empty field.
std::string propShown(const std::string& cp932, bool lines = false) {
    std::string shown = utf8FromCp932Shown(cp932);
    return lines ? propReplaced(std::move(shown), "\r\n", "\n") : shown;
}

// CR LF pairs are first reduced to LF, then every LF becomes CR LF; without the first pass a pair
// already in the text would come out as CR CR LF.
std::optional<std::string> propStored(const std::string& utf8, bool lines) {
    return cp932FromUtf8(lines ? propReplaced(propReplaced(utf8, "\r\n", "\n"), "\n", "\r\n")
                               : utf8);
}

}  // namespace

DocPropertiesFields collectDocumentProperties(CZudDoc& doc) {
    DocPropertiesFields f;
    ZudDocImageState& s = doc.state;
    const std::string& path = doc.GetPathName();
    f.windowTitle = (path.empty() ? std::string(kNewFileTitle) : shortenDisplayPath(path)) +
                    kPropertiesTitleSuffix;
    f.type = kNativeTypeName;
    // These texts stay for a new document or a path whose facts cannot be read; created also keeps
    // its text when the file system gives no creation time.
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
    f.summary.comments = propShown(sum.comments(), true);

    // Set before lastSaveText is read, so the statistics page shows the moment of this call; the
    // change is made in the document's own summary, not in a copy.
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
    // The bit count is channels times depth: four channels for CMYK give 64 or 32, three for RGB
    // give 48 or 24.
    f.colors =
        cmyk ? (deep ? "64ﾋﾞｯﾄ" : "32ﾋﾞｯﾄ") : (deep ? "48ﾋﾞｯﾄ(281兆色)" : "24ﾋﾞｯﾄ(1600万色)");
    return f;
}

bool applyDocumentSummary(CZudDoc& doc, const DocSummaryTexts& shown, const DocSummaryTexts& back) {
    SummaryInfo& sum = doc.state.summary;
    DocFileInfo& info = doc.state.info;
    using Set = std::function<void(const std::string&)>;
    // Pairs each editable text with its setter; appName is absent, so an edit to it is ignored.
    // The list of taken texts keeps pointers into this array, which must therefore outlive both
    // loops.
    const std::pair<std::string DocSummaryTexts::*, Set> fields[] = {
        {&DocSummaryTexts::title, [&](const std::string& v) { sum.setTitle(v); }},
        {&DocSummaryTexts::subject, [&](const std::string& v) { sum.setSubject(v); }},
        {&DocSummaryTexts::author, [&](const std::string& v) { sum.setAuthor(v); }},
        {&DocSummaryTexts::keywords, [&](const std::string& v) { sum.setKeywords(v); }},
        {&DocSummaryTexts::comments, [&](const std::string& v) { sum.setComments(v); }},
        {&DocSummaryTexts::manager, [&](const std::string& v) { info.manager = v; }},
        {&DocSummaryTexts::company, [&](const std::string& v) { info.company = v; }},
        {&DocSummaryTexts::category, [&](const std::string& v) { info.category = v; }},
    };
    // Every changed text is converted before any is stored, so a refusal changes nothing.
    std::vector<std::pair<const Set*, std::string>> taken;
    for (const auto& [text, set] : fields) {
        // A field left as it was shown keeps its stored bytes, even ones that show as U+FFFD.
        if (back.*text == shown.*text) continue;
        // Only the comments get the line-end conversion, picked by comparing the member pointer.
        std::optional<std::string> bytes =
            propStored(back.*text, text == &DocSummaryTexts::comments);
        if (!bytes) return false;
        taken.emplace_back(&set, std::move(*bytes));
    }
    for (const auto& [set, bytes] : taken) (*set)(bytes);
    doc.SetModifiedFlag(true);
    return true;
}
