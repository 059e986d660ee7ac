/*
 * Resizes an image by turning each position into a pixel of channels and opacity, then resampling
 * each row and after that each column of the result. For one line, a table says where each target
 * sample starts in the source. An equal or larger target blends two neighbours there, while a
 * smaller one averages the whole span up to the next start. Divisions truncate at each stage, so
 * swapping the passes or merging steps can change the result.
 */
#pragma once
// An independent reference of the interpolating resize, written from the arithmetic rules
// alone: whole-image horizontal then vertical passes over plain vectors, with the sample
// positions computed by integer division (index = n div d, weight = 256 - (n mod d) * 256 div d).

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace resampleref {

using Samples = std::vector<uint16_t>;
// A source position: the sample it falls on and that sample's share in 256ths.
struct Entry {
    int64_t index, weight;
};

inline std::vector<Entry> table(int64_t t, int64_t s) {
    std::vector<Entry> e;
    for (int64_t i = 0; i < t; ++i) {
        if (t == s) {
            e.push_back({i, 256});
            continue;
        }
        // Growing maps first to first and last to last sample; t > s >= 1 keeps the divisor above
        // 0. From 3 to 5 samples, i = 1 gives 2 / 4: index 0, weight 128.
        const int64_t n = t > s ? (s - 1) * i : i * s, d = t > s ? t - 1 : t;
        e.push_back({n / d, 256 - (n % d) * 256 / d});
    }
    // Closes the last span: a weight of 0 lets average count the final sample in full, as 256 - 0.
    e.push_back({s - 1, 0});
    return e;
}

// One pixel's channels and opacity.
struct Pixel {
    std::vector<int64_t> c;
    int64_t a;
};

inline Pixel mix(const Pixel& l, const Pixel& r, int64_t w, bool opaque) {
    Pixel o{std::vector<int64_t>(l.c.size()), 0};
    // Truncation goes towards R, so swapping the two sides can change the result by one.
    auto plain = [w](int64_t L, int64_t R) { return R + (L - R) * w / 256; };
    if (!opaque) {
        for (size_t k = 0; k < l.c.size(); ++k) o.c[k] = plain(l.c[k], r.c[k]);
        return o;
    }
    if (l.a == r.a) {
        o.a = l.a;
        for (size_t k = 0; k < l.c.size(); ++k) o.c[k] = l.a == 0 ? 0 : plain(l.c[k], r.c[k]);
        return o;
    }
    o.a = plain(l.a, r.a);
    // Colours count by opacity. With l.a 65535, r.a 0 and w 128, kl is 127 and kr 0, so the left
    // colour stays undiluted.
    const int64_t kl = (l.a * w) >> 16, kr = (r.a * (256 - w)) >> 16;
    for (size_t k = 0; k < l.c.size(); ++k)
        o.c[k] = kl + kr == 0 ? 0 : (kr * r.c[k] + kl * l.c[k]) / (kl + kr);
    return o;
}

inline Pixel average(const std::vector<Pixel>& s, int64_t wF, int64_t wN, bool opaque) {
    const size_t m = s.size() - 1;
    Pixel o{std::vector<int64_t>(s[0].c.size()), 0};
    // From 5 to 2 samples, the first span covers samples 0 to 2 with weights 256, 256 and 128,
    // which is 2.5 samples.
    auto weightOf = [&](size_t j) { return j == 0 ? wF : j == m ? 256 - wN : 256; };
    int64_t aSum = 0, aDiv = 0;
    for (size_t j = 0; j <= m; ++j) {
        aSum += weightOf(j) * s[j].a;
        aDiv += weightOf(j);
    }
    o.a = m == 0 ? s[0].a : aDiv ? aSum / aDiv : 0;
    for (size_t k = 0; k < o.c.size(); ++k) {
        int64_t sum = 0, div = 0;
        for (size_t j = 0; j <= m; ++j) {
            int64_t w = weightOf(j);
            // A middle sample's a >> 8 equals a * 256 >> 16, the same scale as at the ends.
            if (opaque)
                w = m == 0   ? (s[0].a ? 1 : 0)
                    : j == 0 ? (s[j].a * wF) >> 16
                    : j == m ? (s[j].a * (256 - wN)) >> 16
                             : s[j].a >> 8;
            sum += w * s[j].c[k];
            div += w;
        }
        o.c[k] = m == 0 && !opaque ? s[0].c[k] : div ? sum / div : 0;
    }
    return o;
}

// A line of pixels resampled from s to t samples; the sample after the last repeats it.
inline std::vector<Pixel> line(std::vector<Pixel> in, int64_t t, bool opaque) {
    const int64_t s = static_cast<int64_t>(in.size());
    const std::vector<Entry> e = table(t, s);
    // When the sizes are equal or growing, the last target sample reads index + 1, one past the
    // source.
    in.push_back(in.back());
    std::vector<Pixel> out;
    for (int64_t i = 0; i < t; ++i) {
        const Entry a = e[size_t(i)], b = e[size_t(i + 1)];
        if (t < s) {
            std::vector<Pixel> span(in.begin() + a.index, in.begin() + b.index + 1);
            out.push_back(average(span, a.weight, b.weight, opaque));
        } else {
            out.push_back(mix(in[size_t(a.index)], in[size_t(a.index + 1)], a.weight, opaque));
        }
    }
    return out;
}

// channels[c] (row by row, sw x sh) and an optional opacity; the result in the same form.
inline std::pair<std::vector<Samples>, Samples> resize(const std::vector<Samples>& channels,
                                                       const std::optional<Samples>& opacity,
                                                       int64_t sw, int64_t sh, int64_t tw,
                                                       int64_t th) {
    // Without opacity the second vector is still filled, but its values mean nothing.
    const bool opaque = opacity.has_value();
    auto pixelAt = [&](int64_t i) {
        Pixel p{{}, opaque ? (*opacity)[size_t(i)] : 0xFFFF};
        for (const Samples& c : channels) p.c.push_back(c[size_t(i)]);
        return p;
    };
    std::vector<std::vector<Pixel>> rows;
    for (int64_t y = 0; y < sh; ++y) {
        std::vector<Pixel> row;
        for (int64_t x = 0; x < sw; ++x) row.push_back(pixelAt(y * sw + x));
        rows.push_back(line(row, tw, opaque));
    }
    std::vector<Samples> outC(channels.size(), Samples(size_t(tw * th)));
    Samples outA(size_t(tw * th));
    for (int64_t x = 0; x < tw; ++x) {
        std::vector<Pixel> column;
        for (int64_t y = 0; y < sh; ++y) column.push_back(rows[size_t(y)][size_t(x)]);
        const std::vector<Pixel> done = line(column, th, opaque);
        for (int64_t y = 0; y < th; ++y) {
            for (size_t c = 0; c < channels.size(); ++c)
                outC[c][size_t(y * tw + x)] = static_cast<uint16_t>(done[size_t(y)].c[c]);
            outA[size_t(y * tw + x)] = static_cast<uint16_t>(done[size_t(y)].a);
        }
    }
    return {outC, outA};
}

}  // namespace resampleref
