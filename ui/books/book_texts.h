#pragma once
// Texts and help ids the book pages share: the tool tip of each control id, the tool tip of each
// tab of the book box, and the context-help ids a page answers.

#include <cstdint>

// The tool tip of a page control, or null (id 0 and ids without a text get none).
const char* bookControlToolTip(int controlId);
// The tool tip of a book box tab; an index outside the eight tabs gets the layer book's.
const char* bookTabToolTip(int tabIndex);

// Help for a child control, and for a page's background by its template id.
constexpr uint32_t bookControlHelpId(int controlId) {
    return 0x10000u + static_cast<uint32_t>(controlId);
}
constexpr uint32_t bookPageHelpId(int templateId) {
    return 0x20000u + static_cast<uint32_t>(templateId);
}
