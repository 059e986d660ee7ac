#pragma once
// Shared pieces of the pen page tests: a host that counts rebuilds, preset lists filled by hand
// and control lookups by id.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "tools/params/brush/array_brush_para_base.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/panel/pen/pen_page_host.h"

struct CountingPenHost : PenPageHost {
    int rebuilds = 0;
    std::function<bool()> replace;
    void reinstallTool() override { ++rebuilds; }
    bool penSampleFilesAvailable() const override { return static_cast<bool>(replace); }
    bool replacePenPresets() override { return replace && replace(); }
};

inline std::unique_ptr<JQ::DataBrushParaBase> penPreset(int32_t kind, int32_t diameter,
                                                        int32_t density = 50, int32_t step = 25) {
    auto r = JQ::DataBrushParaBase::create(kind);
    r->setDiameter(diameter);
    r->setDensity(density);
    r->setStep(step);
    return r;
}

// A list of the kind with presets of the given diameters; the first one current.
inline void fillPenList(JQ::ArrayBrushParaBase& list, std::initializer_list<int32_t> diameters) {
    for (int32_t d : diameters) list.append(penPreset(list.kind(), d));
    list.setCurrent(list.count() ? 0 : -1);
}

template <class T = QWidget>
T* penControl(QWidget& page, int id) {
    return page.findChild<T*>(QString::number(id));
}
