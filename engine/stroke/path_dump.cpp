/*
 * Writes a path as text, naming objects by their place in the list instead of by address. A first
 * walk fixes the order, and the index lookup then searches that order for each link printed. Every
 * object gives one line, and the active list closes the text.
 */
#include "engine/stroke/path_dump.h"

#include <cstdio>
#include <vector>

#include "engine/stroke/unit_bez.h"

namespace JQ::FStroke {

std::string describePath(const Basis& path) {
    std::vector<const Base*> order;
    path.forEach([&order](Base* o) { order.push_back(o); });
    // A null link reads -1, which keeps it apart from a pointer to an object that is no longer
    // listed. The search is linear, so a dump's cost grows with the square of the object count.
    auto indexOf = [&order](const Base* o) -> long {
        if (!o) return -1;
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == o) return static_cast<long>(i);
        return -2;  // not in the list
    };
    std::string out;
    // One buffer serves every piece, so each must be appended before the next is formatted.
    char line[256];
    auto listOf = [&](const char* label, const Array<Base*>* list) {
        out += label;
        if (list)
            for (Base* b : *list) out += " " + std::to_string(indexOf(b));
    };
    for (size_t i = 0; i < order.size(); ++i) {
        const Base* o = order[i];
        std::snprintf(line, sizeof line, "%zu kind %d serial %d", i, o->kind(), o->serial);
        out += line;
        if (o->isPt()) {
            const auto* p = static_cast<const Pt*>(o);
            // Nine significant digits tell any two different floats apart, so even the smallest
            // move shows in a comparison.
            std::snprintf(line, sizeof line, " at %.9g %.9g live %.9g %.9g", p->position().x,
                          p->position().y, p->position(true).x, p->position(true).y);
            out += line;
        }
        if (o->kind() == kindUnitBez) {
            const auto* s = static_cast<const UnitBez*>(o);
            std::snprintf(line, sizeof line, " pts %ld %ld %ld %ld smooth %d %d",
                          indexOf(s->pts[0]), indexOf(s->pts[1]), indexOf(s->pts[2]),
                          indexOf(s->pts[3]), s->smoothStart, s->smoothEnd);
            out += line;
            std::snprintf(line, sizeof line, " attrs %ld %ld %ld", indexOf(s->attrs[0]),
                          indexOf(s->attrs[1]), indexOf(s->attrs[2]));
            out += line;
        }
        std::snprintf(line, sizeof line, " chain %ld %ld", indexOf(o->chainPrev),
                      indexOf(o->chainNext));
        out += line;
        listOf(" users", o->users.get());
        listOf(" holders", o->holders.get());
        out += "\n";
    }
    listOf("active", &path.active);
    out += "\n";
    return out;
}

}  // namespace JQ::FStroke
