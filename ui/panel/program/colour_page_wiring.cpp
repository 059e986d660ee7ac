#include "ui/panel/program/colour_page_wiring.h"

#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "ui/panel/colour/box/color_box_pages.h"
#include "ui/panel/colour/pages/colour_pages.h"
#include "ui/panel/colour/pages/cp_color_gr_pick_box.h"
#include "ui/panel/colour/pages/cp_color_gradation_box.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/pages/cp_texture_boxes.h"
#include "ui/panel/colour/pages/cp_tone_gradation_box.h"
#include "ui/panel/colour/pages/cp_tone_sample_box.h"

namespace {

// The sample page of the same box: the box makes its pages in index order as children of one
// tab control, so the samples (index 0, and 5 for the tone) exist before the pages that add to
// them.
// The pages carry no meta object of their own, so they are told apart by their C++ type.
template <class Samples>
Samples* samplesBeside(QWidget* parent) {
    if (!parent) return nullptr;
    for (QObject* child : parent->children())
        if (auto* samples = dynamic_cast<Samples*>(child)) return samples;
    return nullptr;
}

// The hooks of each page by the box's page order. Every page reports its own changes itself (its
// notification hook left unset, it writes the panel's records and rebuilds the tool); these
// hooks are how the box loads a page, writes it into the record, repaints it and hands new
// samples to the samples page.
ColorBoxPageHooks hooksOf(QWidget* page) {
    ColorBoxPageHooks hooks;
    hooks.refresh = [page] { page->update(); };
    if (auto* samples = dynamic_cast<CpColorSampleBox*>(page)) {
        hooks.prepare = [samples](const ColorBoxPageContext& c) {
            if (c.colour) samples->clearSelection(*c.colour);
        };
        hooks.apply = [samples](const ColorBoxPageContext& c) {
            if (c.colour) samples->applySelected(*c.colour);
        };
        hooks.refresh = [samples] { samples->repaintLists(); };
        hooks.addRecord = [samples](std::unique_ptr<JQ::DataColorParaBase> record) {
            samples->addRecord(std::move(record));
        };
    } else if (auto* pick = dynamic_cast<CpColorGrPickBox*>(page)) {
        hooks.prepare = [pick](const ColorBoxPageContext& c) {
            pick->setColors(c.colourA, c.colourB);
        };
        hooks.apply = [pick](const ColorBoxPageContext& c) { pick->applyTo(c.colour); };
    } else if (auto* gradient = dynamic_cast<CpColorGradationBox*>(page)) {
        hooks.prepare = [gradient](const ColorBoxPageContext& c) {
            gradient->loadFromRecord(c.colour);
        };
        hooks.apply = [gradient](const ColorBoxPageContext& c) { gradient->applyTo(c.colour); };
    } else if (auto* texture = dynamic_cast<CpColorTextureBox*>(page)) {
        hooks.prepare = [texture](const ColorBoxPageContext& c) { texture->showRecord(c.colour); };
        hooks.apply = [texture](const ColorBoxPageContext& c) { texture->applyTexture(c.colour); };
    } else if (auto* tones = dynamic_cast<CpToneSampleBox*>(page)) {
        hooks.prepare = [tones](const ColorBoxPageContext& c) {
            if (c.tone) tones->clearSelection(*c.tone);
        };
        hooks.apply = [tones](const ColorBoxPageContext& c) {
            if (c.tone) tones->applySelected(*c.tone);
        };
        hooks.refresh = [tones] { tones->repaintLists(); };
    } else if (auto* toneGradient = dynamic_cast<CpToneGradationBox*>(page)) {
        hooks.prepare = [toneGradient](const ColorBoxPageContext& c) {
            toneGradient->showRecord(c.tone);
        };
        hooks.apply = [toneGradient](const ColorBoxPageContext& c) {
            toneGradient->applyGradation(c.tone);
        };
    } else if (auto* toneTexture = dynamic_cast<CpToneTextureBox*>(page)) {
        hooks.prepare = [toneTexture](const ColorBoxPageContext& c) {
            toneTexture->showRecord(c.tone);
        };
        hooks.apply = [toneTexture](const ColorBoxPageContext& c) {
            toneTexture->applyTexture(c.tone);
        };
    }
    return hooks;
}

// The add buttons of the gradation picker, the gradient and texture pages keep their samples in
// the colour samples page, those of the tone pages in the tone samples page.
void linkSamples(QWidget* page, QWidget* parent) {
    if (auto* pick = dynamic_cast<CpColorGrPickBox*>(page))
        pick->setSampleBox(samplesBeside<CpColorSampleBox>(parent));
    else if (auto* gradient = dynamic_cast<CpColorGradationBox*>(page))
        gradient->setSampleBox(samplesBeside<CpColorSampleBox>(parent));
    else if (auto* texture = dynamic_cast<CpColorTextureBox*>(page))
        texture->setSampleBox(samplesBeside<CpColorSampleBox>(parent));
    else if (auto* toneGradient = dynamic_cast<CpToneGradationBox*>(page))
        toneGradient->setSampleBox(samplesBeside<CpToneSampleBox>(parent));
    else if (auto* toneTexture = dynamic_cast<CpToneTextureBox*>(page))
        toneTexture->setSampleBox(samplesBeside<CpToneSampleBox>(parent));
}

}  // namespace

void installColourPages() {
    for (int index = 0; index < kColorBoxPageCount; ++index) {
        ColourPageMaker make = colourPageMaker(index);
        if (!make) continue;  // the picker is the box's own page
        setColorBoxPageMaker(index, [make](JQ::CCommandPanel& panel, QWidget* parent) {
            QWidget* page = make(panel, parent);
            if (!page) return ColorBoxPage{};
            linkSamples(page, parent);
            return ColorBoxPage{page, hooksOf(page)};
        });
    }
}
