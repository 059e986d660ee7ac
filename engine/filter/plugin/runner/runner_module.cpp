/*
 * Runs a plug-in's entry points in a child process by turning calls into framed messages. A
 * selector is a conversation: callFilter sends the call with the host state, serveUntilDone
 * answers callbacks on the host's record until the done message comes, and the plug-in's fields
 * are then copied back. Image data passes through the process's shared block, refreshed around
 * advances. A failed send, wait or decode in these calls ends the process and leaves an error in
 * lost_, which later filter and about calls return while no process runs. The Esc probe is one per
 * program, behind a mutex.
 */
#include "engine/filter/plugin/runner/runner_module.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "engine/filter/plugin/runner/runner_buffers.h"
#include "engine/filter/plugin/runner/runner_host_calls.h"
#include "engine/filter/plugin/runner/runner_process.h"
#include "engine/filter/plugin/runner/runner_protocol.h"

namespace JQ::Pinsel {

using namespace PluginWire;

namespace {

// Guards runnerEscapeProbe, which may be replaced while a runner is being waited for.
std::mutex runnerEscapeMutex;
std::function<bool()> runnerEscapeProbe;

bool runnerEscapeRequested() {
    // The probe is copied under the lock and called after its release, so a slow probe holds up no
    // other thread and one that installs a new probe does not deadlock.
    std::function<bool()> probe;
    {
        std::lock_guard lock(runnerEscapeMutex);
        probe = runnerEscapeProbe;
    }
    return probe && probe();
}

// Bytes of a host handle, the handle staying the host's.
std::optional<std::vector<uint8_t>> runnerPeekHostHandle(const FilterRecord& record, L8bfHandle h) {
    const L8bfHandleProcs* procs = record.handleProcs;
    if (h == 0 || procs == nullptr || procs->getSize == nullptr || procs->lock == nullptr)
        return std::nullopt;
    int32_t size = procs->getSize(h);
    const auto* at = static_cast<const uint8_t*>(procs->lock(h, 0));
    std::optional<std::vector<uint8_t>> bytes;
    // An empty handle counts as present even when its address is null, so it yields an empty
    // vector. A negative size or one above maxSpace yields nullopt, and the unlock below still
    // runs.
    if (size >= 0 && size <= record.maxSpace && (at != nullptr || size == 0))
        bytes.emplace(at, at + size);
    if (procs->unlock != nullptr) procs->unlock(h);
    return bytes;
}

// Owns one runner process at a time. The exchange is strictly message and answer on one socket, so
// calls on the same object must not overlap.
class RunnerPluginModule final : public PluginModule {
  public:
    explicit RunnerPluginModule(RunnerModuleOptions options) : options_(options) {}
    ~RunnerPluginModule() override { close(); }

    bool open(const std::filesystem::path& path) override {
        // Reopening ends the previous runner first, so its resources and buffers do not leak into
        // the new one.
        close();
        lost_ = kRunnerLostResult;
        if (!process_.start(pluginRunnerPath())) return false;
        WireWriter out;
        out.text(path.string());
        Frame reply;
        bool loaded = false;
        // The steps run in order and the first failure skips the rest. A well-formed answer may
        // still say that the module did not load, hence the last test. Failure goes through
        // close(), which also clears the resources.
        if (!send(MessageKind::open, out) || !receive(reply, options_.openTimeout, false) ||
            reply.kind != uint32_t(MessageKind::opened) ||
            !decodeOpened(reply.payload, loaded, resources_) || !loaded) {
            close();
            return false;
        }
        return true;
    }

    std::span<const PluginResource> resources() const override { return resources_; }

    bool hasEntry(const std::string& entryName) const override {
        // The question is const for the caller, but sending it uses the socket and a failure ends
        // the process, so the constness is cast away here.
        auto* self = const_cast<RunnerPluginModule*>(this);
        WireWriter out;
        out.text(entryName);
        Frame reply;
        if (!self->send(MessageKind::hasEntry, out) ||
            !self->receive(reply, options_.openTimeout, false) ||
            reply.kind != uint32_t(MessageKind::entryFound) || reply.payload.size() != 1) {
            // An unusable answer costs the runner, not just this question: later selectors then
            // return the lost result. The false returned here is the same as for a missing entry.
            self->lose();
            return false;
        }
        return reply.payload[0] == 1;
    }

    int16_t callFilter(const std::string& entryName, int16_t selector, FilterRecord& record,
                       intptr_t& data) override {
        if (!process_.running()) return lost_;
        // Esc seen during an earlier selector must not use up the grace time of this one.
        escapedAt_.reset();
        // The host advanced just before a continue; at other selectors its buffers may be gone.
        if (selector == L8BF_SELECTOR_CONTINUE)
            buffers_.takeHostBuffers(record, process_);
        else
            buffers_.forget();
        WireWriter out;
        out.text(entryName);
        out.i16(selector);
        out.i64(data);
        out.u64(record.platformData != nullptr ? record.platformData->windowId : 0);
        hostState(record).write(out);
        // The handle itself means nothing in another process, so its bytes are sent. Other
        // selectors send the absent form, which keeps the message layout the same.
        writeOptionalBlob(out, selector == L8BF_SELECTOR_PARAMETERS
                                   ? runnerPeekHostHandle(record, record.parameters)
                                   : std::nullopt);
        if (!send(MessageKind::call, out)) return lose();
        SelectorDone done;
        int16_t failure = serveUntilDone(record, done);
        // The process is already ended here, and data keeps the caller's value. Callbacks served
        // before the failure may have changed the record.
        if (failure != 0) return failure;
        done.fields.applyTo(record);
        data = static_cast<intptr_t>(done.data);
        // After these two selectors the plug-in may have drawn into the shared output, so it is
        // handed back before the buffers are forgotten.
        if (selector == L8BF_SELECTOR_START || selector == L8BF_SELECTOR_CONTINUE)
            buffers_.giveOutputBack(process_);
        buffers_.forget();
        if (selector == L8BF_SELECTOR_FINISH) takeParameters(record, done.parameters);
        return done.result;
    }

    int16_t callAbout(const std::string& entryName, L8bfAboutRecord& about) override {
        if (!process_.running()) return lost_;
        escapedAt_.reset();
        WireWriter out;
        out.text(entryName);
        out.u64(about.platformData != nullptr ? about.platformData->windowId : 0);
        if (!send(MessageKind::about, out)) return lose();
        Frame reply;
        SelectorDone done;
        // A timeout of -1 sets no time limit, so a dialog can stay open; Esc and a closed socket
        // still end the wait. receive() has set lost_ by then, and calling lose() here would turn
        // a user cancel into a plain failure.
        if (!receive(reply, std::chrono::milliseconds(-1), true)) return lost_;
        if (reply.kind != uint32_t(MessageKind::done) || !decodeSelectorDone(reply.payload, done))
            return lose();
        return done.result;
    }

    void close() override {
        resources_.clear();
        buffers_.forget();
        // The gentle stop gives the runner a chance to quit by itself; the failure paths kill it
        // at once.
        process_.stop(true);
    }

  private:
    bool send(MessageKind kind, const WireWriter& payload) {
        return process_.running() &&
               sendFrame(process_.socket(), static_cast<uint32_t>(kind), payload.bytes());
    }

    // Waits for the runner's next message. Once the user pressed Esc during a selector, the
    // runner has the grace time to finish it, callbacks or not; then it is ended.
    bool receive(Frame& frame, std::chrono::milliseconds timeout, bool watchEscape) {
        WireWait wait;
        wait.timeoutMs = static_cast<int32_t>(timeout.count());
        if (watchEscape)
            wait.giveUp = [this] {
                auto now = std::chrono::steady_clock::now();
                // The first sighting of Esc is kept in a member, so the grace time runs on across
                // the callbacks of one selector. With 1500 ms, an Esc seen at 2000 ms ends the
                // wait at the first check from 3500 ms on.
                if (!escapedAt_ && runnerEscapeRequested()) escapedAt_ = now;
                return escapedAt_ && now - *escapedAt_ >= options_.escapeGrace;
            };
        WireStatus status = receiveFrame(process_.socket(), frame, wait);
        if (status == WireStatus::ok) return true;
        // Only a wait given up after Esc counts as the user's cancel; a timeout, a closed socket
        // and a malformed frame all count as lost.
        lost_ = status == WireStatus::cancelled ? kRunnerStoppedResult : kRunnerLostResult;
        process_.stop();
        buffers_.forget();
        return false;
    }

    // Ends the runner after a protocol error and gives the code to return. The stream cannot be
    // picked up again after a bad message, so the process goes with it.
    int16_t lose() {
        lost_ = kRunnerLostResult;
        process_.stop();
        buffers_.forget();
        return lost_;
    }

    HostState hostState(const FilterRecord& record) {
        HostState state;
        state.record = recordBytes(record);
        // The abort callback is asked anew for each state sent, so the runner gets a fresh flag
        // with every callback answer. A missing callback reads as no abort.
        state.abortFlag = record.abortProc != nullptr && record.abortProc() != 0 ? 1 : 0;
        state.layout = buffers_.layout(process_);
        return state;
    }

    // Serves the runner's callbacks until its selector returns; a nonzero answer is the plug-in
    // error that ends the run.
    int16_t serveUntilDone(FilterRecord& record, SelectorDone& done) {
        for (;;) {
            Frame frame;
            if (!receive(frame, std::chrono::milliseconds(-1), true)) return lost_;
            WireReader in(frame.payload);
            if (frame.kind == uint32_t(MessageKind::done)) {
                if (!decodeSelectorDone(frame.payload, done)) return lose();
                return 0;
            }
            ForwardedCall call;
            if (frame.kind != uint32_t(MessageKind::callback) || !readForwardedCall(in, call))
                return lose();
            // The callback must see the record as the plug-in left it, for example with the
            // rectangles it set before asking for the next tile.
            call.fields.applyTo(record);
            // The output has to reach the host before advanceState runs, because the advance may
            // replace the buffers it belongs to.
            if (call.kind == CallbackKind::advanceState) buffers_.giveOutputBack(process_);
            WireWriter answer;
            bool wellFormed = false;
            try {
                wellFormed = runForwardedCall(call, in, record, answer);
            } catch (...) {
                // The host's callback failed: the runner waits for an answer that will not come.
                lose();
                throw;
            }
            if (!wellFormed) return lose();
            if (call.kind == CallbackKind::advanceState) {
                // The answer of advanceState begins with its result code. On success the host's
                // new buffers are taken into the block; after an error the old ones are dropped,
                // so the layout sent below does not offer them.
                WireReader result(answer.bytes());
                if (result.i16() == L8BF_NO_ERR)
                    buffers_.takeHostBuffers(record, process_);
                else
                    buffers_.forget();
            }
            // The state goes first in the message but is built last, after the callback and the
            // buffer changes, so that it describes their outcome. That is why the answer is
            // collected separately and appended without a length.
            WireWriter reply;
            hostState(record).write(reply);
            for (uint8_t b : answer.bytes()) reply.u8(b);
            if (!send(MessageKind::reply, reply)) return lose();
        }
    }

    // The plug-in's parameters after the finish become a host handle in the record, replacing
    // the one the host gave.
    void takeParameters(FilterRecord& record, const std::optional<std::vector<uint8_t>>& bytes) {
        // The old handle is remembered before the field is overwritten and disposed of only after
        // the new one is made. Without bytes the record ends with handle 0, and the old one is
        // still released.
        L8bfHandle old = record.parameters;
        record.parameters = bytes ? makeHostHandle(record, *bytes) : 0;
        if (old != 0 && record.handleProcs != nullptr &&
            record.handleProcs->disposeHandle != nullptr)
            record.handleProcs->disposeHandle(old);
    }

    RunnerModuleOptions options_;
    RunnerProcess process_;
    RunnerBuffers buffers_;
    std::vector<PluginResource> resources_;
    // What calls answer while no runner is running. It starts as an error, so a module that was
    // never opened does not report success.
    int16_t lost_ = kRunnerLostResult;
    // When the user's Esc was first seen during the selector now running.
    std::optional<std::chrono::steady_clock::time_point> escapedAt_;
};

}  // namespace

// An empty function removes the probe; Esc then counts as not pressed.
void setPluginEscapeProbe(std::function<bool()> probe) {
    std::lock_guard lock(runnerEscapeMutex);
    runnerEscapeProbe = std::move(probe);
}

bool pluginEscapeProbeInstalled() {
    std::lock_guard lock(runnerEscapeMutex);
    return bool(runnerEscapeProbe);
}

std::unique_ptr<PluginModule> makeRunnerPluginModule(RunnerModuleOptions options) {
    return std::make_unique<RunnerPluginModule>(options);
}

void installRunnerPluginModules(RunnerModuleOptions options) {
    // The lambda keeps its own copy of the options, so later modules do not depend on the caller's
    // object.
    installPluginModuleFactory([options] { return makeRunnerPluginModule(options); });
}

}  // namespace JQ::Pinsel
