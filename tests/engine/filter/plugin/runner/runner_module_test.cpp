// A plug-in module run in a runner process answers as the same module run in this process, and a
// runner that crashes, hangs after Esc or sends nonsense ends as a plug-in error with the host
// still running.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/filter/plugin/runner/runner_module.h"
#include "engine/filter/plugin/runner/runner_process.h"
#include "tests/engine/filter/plugin/runner/runner_fake_host.h"

namespace {

using JQ::Pinsel::PluginModule;

class RunnerModuleTest : public ::testing::Test {
  protected:
    void SetUp() override { JQ::Pinsel::setPluginRunnerPath(LUMICRAFT_TEST_RUNNER); }
    void TearDown() override {
        JQ::Pinsel::setPluginRunnerPath({});
        JQ::Pinsel::setPluginEscapeProbe({});
        ::unsetenv("LUMICRAFT_FAKE_RUNNER_MODE");
    }
};

std::vector<int32_t> runnerAnswers(const std::vector<uint8_t>& bytes) {
    std::vector<int32_t> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

TEST_F(RunnerModuleTest, ProbeAnswersAlikeInProcessAndThroughTheRunner) {
    // What the probe reports, slot by slot: the fake host's answers for the forwarded callbacks,
    // the interface's rules for the buffer and handle suites.
    const std::vector<int32_t> want{
        1,  // runs seen in the parameters
        0,  // abortProc
        0,
        3,  // "nuch": result, value
        1,
        5,
        'h',  // resources: count, size and first byte of id 7
        -1,
        0x1234,  // colour services: result, special colour
        0,
        1,
        0,
        L8BF_ERR_MEM_FULL,  // buffer: allocate, lock, lock after free, above maxSpace
        -1,
        0,  // handle never issued: set size, size
        0,  // set "wtch"
        int32_t(runnertest::FakeHost::kWindowId),
        0,
        10 | 20 << 8 | 30 << 16,  // displayPixels: result, pixel drawn at column 1
        0};
    struct Form {
        const char* name;
        std::unique_ptr<PluginModule> module;
    };
    Form forms[2] = {{"in-process", JQ::Pinsel::makeInProcessPluginModule()},
                     {"runner", JQ::Pinsel::makeRunnerPluginModule()}};
    std::vector<JQ::Pinsel::PluginResource> firstResources;
    for (Form& form : forms) {
        SCOPED_TRACE(form.name);
        runnertest::FakeHost host;
        ASSERT_TRUE(form.module->open(LUMICRAFT_TEST_RUNNER_PROBE));
        auto resources = form.module->resources();
        ASSERT_EQ(resources.size(), 5u);
        if (firstResources.empty()) {
            firstResources.assign(resources.begin(), resources.end());
        } else {
            for (size_t i = 0; i < resources.size(); ++i) {
                EXPECT_EQ(resources[i].type, firstResources[i].type);
                EXPECT_EQ(resources[i].id, firstResources[i].id);
                EXPECT_EQ(resources[i].name, firstResources[i].name);
                EXPECT_EQ(resources[i].data, firstResources[i].data);
            }
        }
        EXPECT_TRUE(form.module->hasEntry("probe_entry"));
        EXPECT_FALSE(form.module->hasEntry("no_such_entry"));
        L8bfPlatformData window{7};
        L8bfAboutRecord about{sizeof(L8bfAboutRecord), L8BF_INTERFACE_VERSION, &window, {}};
        EXPECT_EQ(form.module->callAbout("probe_entry", about), 0);
        EXPECT_NE(form.module->callAbout("no_such_entry", about), 0);

        EXPECT_EQ(host.run(*form.module, "probe_entry"), 0);
        std::vector<uint8_t> inverted;
        for (uint8_t b : host.image) inverted.push_back(uint8_t(255 - b));
        EXPECT_EQ(host.written, inverted);
        EXPECT_EQ(runnerAnswers(host.handleBytes(host.record.parameters)), want);
        EXPECT_EQ(host.progress, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
        EXPECT_TRUE(host.drawnPixelSeen);

        // The parameters come back after the finish and go out with the next run.
        EXPECT_EQ(host.run(*form.module, "probe_entry"), 0);
        EXPECT_EQ(runnerAnswers(host.handleBytes(host.record.parameters)).at(0), 2);
        // Only the saved parameters stay in the host's table.
        EXPECT_EQ(host.handles.size(), 1u);
        form.module->close();
        EXPECT_TRUE(form.module->resources().empty());
    }
}

TEST_F(RunnerModuleTest, CrashOrEscEndsTheRunAsAPluginError) {
    struct Case {
        const char* entry;
        bool escape;
        int16_t want;
    };
    const Case cases[] = {
        {"crash_entry", false, JQ::Pinsel::kRunnerLostResult},
        {"spin_entry", true, JQ::Pinsel::kRunnerStoppedResult},
        // Busy with callbacks is still busy.
        {"chatter_entry", true, JQ::Pinsel::kRunnerStoppedResult},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        JQ::Pinsel::RunnerModuleOptions options;
        options.escapeGrace = std::chrono::milliseconds(200);
        auto module = JQ::Pinsel::makeRunnerPluginModule(options);
        ASSERT_TRUE(module->open(LUMICRAFT_TEST_RUNNER_PROBE));
        auto pressedAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        JQ::Pinsel::setPluginEscapeProbe(
            [&] { return c.escape && std::chrono::steady_clock::now() >= pressedAt; });
        runnertest::FakeHost host;
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(host.run(*module, c.entry), c.want);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
        // Selectors 1 to 3 answered; the continue failed; the finish never reached the runner.
        EXPECT_EQ(host.selectorResults, (std::vector<int16_t>{0, 0, 0, c.want, c.want}));
        EXPECT_TRUE(host.written.empty());
        EXPECT_FALSE(module->hasEntry(c.entry));
        module->close();
    }
}

TEST_F(RunnerModuleTest, MalformedRunnerMessagesArePluginErrors) {
    JQ::Pinsel::setPluginRunnerPath(LUMICRAFT_TEST_FAKE_RUNNER);
    struct Case {
        const char* mode;
        bool opens;  // whether its answer to the open is well formed
    };
    const Case cases[] = {
        {"die", false},        {"silent", false},       {"oversize", false},
        {"badkind", false},    {"hugecount", false},    {"shortopened", false},
        {"badcallback", true}, {"shortcallback", true}, {"shortdone", true},
        {"diecall", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ::setenv("LUMICRAFT_FAKE_RUNNER_MODE", c.mode, 1);
        JQ::Pinsel::RunnerModuleOptions options;
        // Long enough for a slow (sanitizer) start; the silent runner waits it out.
        options.openTimeout = std::chrono::milliseconds(c.opens ? 10000 : 1000);
        auto module = JQ::Pinsel::makeRunnerPluginModule(options);
        ASSERT_EQ(module->open("/nowhere/fake.8bf"), c.opens);
        EXPECT_TRUE(module->resources().empty());
        if (!c.opens) continue;
        runnertest::FakeHost host;
        EXPECT_EQ(host.run(*module, "anything"), JQ::Pinsel::kRunnerLostResult);
        EXPECT_TRUE(host.written.empty());
    }
}

TEST_F(RunnerModuleTest, AModuleThatCannotLoadOpensNothing) {
    auto module = JQ::Pinsel::makeRunnerPluginModule();
    EXPECT_FALSE(module->open("/nowhere/missing.8bf"));
    EXPECT_TRUE(module->resources().empty());
    runnertest::FakeHost host;
    EXPECT_NE(host.run(*module, "probe_entry"), 0);
    // A runner that cannot be started is the same as a module that cannot be loaded.
    JQ::Pinsel::setPluginRunnerPath("/nowhere/lumicraft-8bf-runner");
    EXPECT_FALSE(module->open(LUMICRAFT_TEST_RUNNER_PROBE));
}

TEST_F(RunnerModuleTest, RunnerPathOverrideThenEnvironmentThenBesideTheProgram) {
    JQ::Pinsel::setPluginRunnerPath({});
    ::setenv("LUMICRAFT_8BF_RUNNER", "/opt/elsewhere/runner", 1);
    EXPECT_EQ(JQ::Pinsel::pluginRunnerPath(), "/opt/elsewhere/runner");
    JQ::Pinsel::setPluginRunnerPath("/given/runner");
    EXPECT_EQ(JQ::Pinsel::pluginRunnerPath(), "/given/runner");
    JQ::Pinsel::setPluginRunnerPath({});
    ::unsetenv("LUMICRAFT_8BF_RUNNER");
    EXPECT_EQ(JQ::Pinsel::pluginRunnerPath().filename(), "lumicraft-8bf-runner");
    EXPECT_TRUE(JQ::Pinsel::pluginRunnerPath().is_absolute());
}

}  // namespace
