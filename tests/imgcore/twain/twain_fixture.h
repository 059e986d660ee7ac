#pragma once
// Test helpers: the scripted manager module kept loaded by the test, an environment
// guard, a recording sink and the widget application.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "imgcore/core/imgio.h"
#include "imgcore/core/pixio.h"
#include "imgcore/twain/fake_dsm/fake_dsm.h"
#include "imgcore/twain/twain_lib.h"
#include "imgcore/twain/twain_session.h"

inline constexpr auto NATIVE = TwainLIB::XFER_NATIVE;
inline constexpr auto MEMORY = TwainLIB::XFER_MEMORY;
inline constexpr auto METHOD = ImageLIB::METHOD_DEFAULT;

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

  private:
    std::string m_name, m_old;
    bool m_had = false;
};

// The scripted manager: loaded by the test too, so its script and counters outlive the
// client's loads and unloads.
class FakeManager {
  public:
    explicit FakeManager(const std::string& script) : m_dir("IMGCORE_TWAIN_DIR", FAKE_DSM_DIR) {
        m_module = dlopen(FAKE_DSM_DIR "/twain_32.so", RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(m_module, nullptr) << dlerror();
        configure(script);
    }
    ~FakeManager() {
        if (m_module) dlclose(m_module);
    }
    void configure(const std::string& script) {
        auto fn = reinterpret_cast<FakeTwainConfigureFn>(dlsym(m_module, "FakeTwain_Configure"));
        fn(script.c_str());
    }
    const FakeTwainCounters& counters() const {
        auto fn = reinterpret_cast<FakeTwainCountersFn>(dlsym(m_module, "FakeTwain_Counters"));
        return *fn();
    }

  private:
    ScopedEnv m_dir;
    void* m_module = nullptr;
};

// A sink that keeps every delivered pixel (as 16-bit samples) and the protocol calls.
class RecordingSink : public iPIXIO, public iUI {
  public:
    using iPIXIO::putPix;
    int maxSize = 65536;
    int cancelAtPercent = -1;  // progress answers 0 from this percentage on
    int images = 0, aborts = 0, discards = 0, begins = 0, ends = 0;
    int width = 0, height = 0, maxval = 0;
    std::vector<RGB64_t> pixels;  // of the last image
    std::vector<std::vector<RGB64_t>> all;

    int getCaps(PixCaps_t& caps) override {
        caps.maxWidth = caps.maxHeight = maxSize;
        caps.maxBitsPerSample = 16;
        caps.flags &= ~CAPS_MODEL_BITS;
        caps.flags |= capsModelBit(PIXMODEL_RGB);
        return 1;
    }
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) override {
        const bool wide = src.bitsPerSample == 16;
        dst.model = PIXMODEL_RGB;
        dst.bitsPerSample = wide ? 16 : 8;
        dst.samplesPerPixel = 4;
        dst.bitsPerPixel = wide ? 64 : 32;
        dst.orientation = 0;
        dst.palette = nullptr;
        dst.paletteSize = 0;
        width = dst.width, height = dst.height, maxval = wide ? 65535 : 255;
        pixels.assign(size_t(width) * size_t(height), RGB64_t{});
        return 1;
    }
    int begin() override { return ++begins; }
    int end() override { return ++ends; }
    int endImage(int) override {
        all.push_back(pixels);
        return ++images;
    }
    int abort(int, const iXERR&) override { return ++aborts; }
    int discard(int) override { return ++discards; }
    int putPix(int x, int y, int count, const RGB64_t* px, int) override {
        for (int i = 0; i < count; ++i) at(x + i, y) = px[i];
        return count;
    }
    int putPix(int x, int y, int count, const RGB32_t* px, int) override {
        for (int i = 0; i < count; ++i) at(x + i, y) = {px[i].b, px[i].g, px[i].r, px[i].a};
        return count;
    }
    int progress(int percent) override { return cancelAtPercent < 0 || percent < cancelAtPercent; }
    RGB64_t& at(int x, int y) { return pixels.at(size_t(y) * size_t(width) + size_t(x)); }
};

// The code of the TwainLIB::Err that f raises, or 0 when it raises none.
template <class F>
int twainErrorOf(F&& f) {
    try {
        f();
    } catch (const TwainLIB::Err& e) {
        return e.xerr();
    }
    return 0;
}

// The widget application the window tests and the source's dialogs need (made by
// test_main.cpp).
inline QApplication& testApp() {
    return *static_cast<QApplication*>(QCoreApplication::instance());
}
