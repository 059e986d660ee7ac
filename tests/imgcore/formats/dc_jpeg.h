// DcJpeg: a tiny JPEG writer of the tests' own (DC-only blocks), for expected pixels that do
// not come from the code under test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// A tiny JPEG writer: DC-only blocks, every DC category coded in 4 bits,
// an AC table holding only the end of block, one quantisation table of a single value.
class DcJpeg {
  public:
    struct Comp {
        int h, v;
    };
    DcJpeg(int w, int h, std::vector<Comp> comps, int q = 8, int marker = 0xC0)
        : m_w(w), m_h(h), m_comps(std::move(comps)) {
        put({0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0});
        for (int i = 0; i < 64; ++i) m_out.push_back(static_cast<uint8_t>(q));
        const int n = static_cast<int>(m_comps.size());
        put({0xFF, static_cast<uint8_t>(marker), 0, static_cast<uint8_t>(8 + 3 * n), 8,
             static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h), static_cast<uint8_t>(w >> 8),
             static_cast<uint8_t>(w), static_cast<uint8_t>(n)});
        for (int i = 0; i < n; ++i)
            put({static_cast<uint8_t>(i + 1),
                 static_cast<uint8_t>(m_comps[i].h << 4 | m_comps[i].v), 0});
        // DC table 0: twelve codes of length 4; AC table 0: end of block as the code 0.
        put({0xFF, 0xC4, 0, 2 + 17 + 12 + 17 + 1, 0x00, 0, 0, 0, 12});
        for (int i = 0; i < 12; ++i) m_out.push_back(0);
        for (int i = 0; i < 12; ++i) m_out.push_back(static_cast<uint8_t>(i));
        put({0x10, 1});
        for (int i = 0; i < 15; ++i) m_out.push_back(0);
        m_out.push_back(0);
    }
    void restartInterval(int n) { put({0xFF, 0xDD, 0, 4, 0, static_cast<uint8_t>(n)}); }
    // A scan over all components; `ac` adds the end-of-block code after each DC.
    void scan(int ss = 0, int se = 63, int ah = 0, int al = 0) {
        const int n = static_cast<int>(m_comps.size());
        put({0xFF, 0xDA, 0, static_cast<uint8_t>(6 + 2 * n), static_cast<uint8_t>(n)});
        for (int i = 0; i < n; ++i) put({static_cast<uint8_t>(i + 1), 0x00});
        put({static_cast<uint8_t>(ss), static_cast<uint8_t>(se),
             static_cast<uint8_t>(ah << 4 | al)});
        m_withAc = se > 0;
        m_pred.assign(m_comps.size(), 0);
    }
    void dc(int comp, int value) {
        const int diff = value - m_pred[static_cast<size_t>(comp)];
        m_pred[static_cast<size_t>(comp)] = value;
        int s = 0;
        while ((diff < 0 ? -diff : diff) >> s) ++s;
        bits(s, 4);
        if (s) bits(diff < 0 ? diff + (1 << s) - 1 : diff, s);
        if (m_withAc) bits(0, 1);
    }
    void bits(int v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            m_acc = (m_acc << 1) | ((v >> i) & 1);
            if (++m_n == 8) flushByte();
        }
    }
    void endScan() {
        while (m_n) bits(1, 1);
    }
    std::vector<uint8_t> finish() {
        endScan();
        put({0xFF, 0xD9});
        return m_out;
    }
    std::vector<uint8_t>& bytes() { return m_out; }

  private:
    void flushByte() {
        m_out.push_back(static_cast<uint8_t>(m_acc));
        if (m_acc == 0xFF) m_out.push_back(0);
        m_acc = 0;
        m_n = 0;
    }
    void put(std::initializer_list<uint8_t> b) { m_out.insert(m_out.end(), b); }

    [[maybe_unused]] int m_w, m_h;
    std::vector<Comp> m_comps;
    std::vector<uint8_t> m_out;
    std::vector<int> m_pred;
    bool m_withAc = true;
    int m_acc = 0, m_n = 0;
};
