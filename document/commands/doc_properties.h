#pragma once
// The document properties command's data: every text the dialog's three pages show (UTF-8),
// gathered from the document and its file, and the summary page's texts taken back after OK.

#include <cstdint>
#include <string>

class CZudDoc;

inline constexpr char kNewFileTitle[] = "新規ﾌｧｲﾙ";
inline constexpr char kPropertiesTitleSuffix[] = "のﾌﾟﾛﾊﾟﾃｨ";
inline constexpr char kNativeTypeName[] = "Corvane File Format";
inline constexpr char kUnknownDate[] = "(不明)";

// The texts of the summary page, in the page's order; the only ones taken back. The comments'
// lines end with LF.
struct DocSummaryTexts {
    std::string appName;  // shown only
    std::string title, subject, author, manager, company, category, keywords, comments;
};

struct DocPropertiesFields {
    std::string windowTitle;
    // General page.
    std::string name, type, location, size, dosName, created, modified, accessed;
    int32_t readOnly = 0, hidden = 0, archive = 0, system = 0;
    std::string iconFile;  // the file whose icon the page shows; empty: no icon
    DocSummaryTexts summary;
    // Statistics page.
    std::string createTime, saveTime, accessDate, printTime, lastAuthor, revision, editTime,
        imageSize, layerCount, colorModel, colors;
};

// Fills every field from the document (the summary's last-save time is set to now first) and
// from the file facts of its path.
DocPropertiesFields collectDocumentProperties(CZudDoc& doc);
// Takes the summary page's texts back into the summary and the three texts as CP932 (the comments
// with CR LF line ends) and marks the document modified. Only the texts that differ from what was
// shown are written, so an untouched field keeps its stored bytes. False, with nothing changed,
// when a changed text has a character without a CP932 form.
bool applyDocumentSummary(CZudDoc& doc, const DocSummaryTexts& shown, const DocSummaryTexts& back);
