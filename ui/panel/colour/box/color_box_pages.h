#pragma once
// The colour box's eight pages, made through a registry so each page's own code installs its
// maker: index 0 samples, 1 picker, 2 gradation picker, 3 gradient, 4 texture, 5 tone samples,
// 6 tone gradation, 7 tone texture. An index without a maker gets an empty page.

#include <QWidget>
#include <functional>
#include <memory>

#include "tools/params/color_value.h"

namespace JQ {
class CCommandPanel;
class DataColorParaBase;
class DataToneParaBase;
}  // namespace JQ

inline constexpr int kColorBoxPageCount = 8;
// Each page's dialog id is 835 + its index; pages notify the box with it.
inline constexpr int kFirstColorPageId = 835;

// What a page works on when the box asks it to load or apply itself.
struct ColorBoxPageContext {
    JQ::DataColorParaBase* colour = nullptr;  // may be null before the first tool change
    JQ::DataToneParaBase* tone = nullptr;
    JQ::ColorSpec colourA;  // the colours on the two swatches
    JQ::ColorSpec colourB;
};

// How the box drives a page; an unset hook does nothing.
struct ColorBoxPageHooks {
    // Before applying: the samples clear their selection, the gradation picker takes the two
    // swatch colours, the others load what they show from the record.
    std::function<void(const ColorBoxPageContext&)> prepare;
    // The page writes itself into its record.
    std::function<void(const ColorBoxPageContext&)> apply;
    // The display settings changed: repaint what depends on them.
    std::function<void()> refresh;
    // The samples page keeps a new colour sample (the picker's add button).
    std::function<void(std::unique_ptr<JQ::DataColorParaBase>)> addRecord;
};

struct ColorBoxPage {
    QWidget* widget = nullptr;  // owned by the parent given to the maker
    ColorBoxPageHooks hooks;
};

using ColorBoxPageMaker = std::function<ColorBoxPage(JQ::CCommandPanel& panel, QWidget* parent)>;

// Installs the maker of a page (an index outside 0..7 is ignored; null removes it).
void setColorBoxPageMaker(int index, ColorBoxPageMaker maker);
// Whether the page has a maker of its own.
bool colorBoxPageMakerSet(int index);
// The page of the index: its maker's page, or an empty page named by its dialog id.
ColorBoxPage makeColorBoxPage(int index, JQ::CCommandPanel& panel, QWidget* parent);
