/*
 * Serves a plug-in module to the host over a message socket: serve reads one frame at a time and
 * opens the module, looks up entries or runs them. While an entry runs, the plug-in calls the
 * functions in its record, which reach the session through runnerActiveSession; those that need
 * the host send a message and block in forward until the reply. Calls and replies both carry the
 * host's state, which applyHostState puts into the record and the shared mapping. Handles and
 * buffers live in this process and are cleared when the next run begins.
 */
#include "program/8bf_runner/runner_session.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "engine/filter/plugin/plugin_module.h"

using namespace JQ::Pinsel::PluginWire;

namespace {

// The plug-in's callbacks have no session argument and find it here. The constructor sets it and
// the destructor clears it, so only one session may exist at a time.
RunnerSession* runnerActiveSession = nullptr;

constexpr size_t kRunnerMaxResources = 4096;
constexpr int kRunnerMaxMasks = 16;

// ---- trampolines: the record's callbacks reach the session ----
int16_t runnerAbortProc() {
    // Answers from the last host state received, without sending a message.
    return RunnerSession::current().abortFlag();
}
void runnerProgressProc(int32_t done, int32_t total) {
    RunnerSession::current().progress(done, total);
}
void runnerProcessEvent(void*) {}
int16_t runnerDisplayPixels(const L8bfPixelMap* source, const L8bfRect* srcRect, int32_t dstRow,
                            int32_t dstCol, L8bfDisplayTarget* target) {
    return RunnerSession::current().displayPixels(source, srcRect, dstRow, dstCol, target);
}
int16_t runnerAdvanceState() {
    return RunnerSession::current().advanceState();
}
int16_t runnerColorServices(L8bfColorServicesInfo* info) {
    return RunnerSession::current().colorServices(info);
}
int16_t runnerGetProperty(uint32_t signature, uint32_t key, int32_t index, intptr_t* simple,
                          L8bfHandle* complex) {
    return RunnerSession::current().getProperty(signature, key, index, simple, complex);
}
int16_t runnerSetProperty(uint32_t signature, uint32_t key, int32_t index, intptr_t simple,
                          L8bfHandle) {
    return RunnerSession::current().setProperty(signature, key, index, simple);
}

int16_t runnerBufferAllocate(int32_t size, L8bfBufferId* id) {
    RunnerSession& s = RunnerSession::current();
    uint64_t token = s.buffers().create(size, s.maxSpace());
    // A token of 0 means failure, and it is stored in id in that case too.
    if (id != nullptr) *id = token;
    return token != 0 ? L8BF_NO_ERR : L8BF_ERR_MEM_FULL;
}
void* runnerBufferLock(L8bfBufferId id, uint8_t) {
    return RunnerSession::current().buffers().lock(id);
}
void runnerBufferUnlock(L8bfBufferId) {}
void runnerBufferFree(L8bfBufferId id) {
    RunnerSession::current().buffers().dispose(id);
}
// A constant; the limit from maxSpace is handed to create with each request instead.
int32_t runnerBufferSpace() {
    return 0x7FFFFFFF;
}

L8bfHandle runnerHandleNew(int32_t size) {
    RunnerSession& s = RunnerSession::current();
    return s.handles().create(size, s.maxSpace());
}
void runnerHandleDispose(L8bfHandle h) {
    RunnerSession::current().handles().dispose(h);
}
int32_t runnerHandleSize(L8bfHandle h) {
    int32_t size = RunnerSession::current().handles().size(h);
    return size < 0 ? 0 : size;
}
int16_t runnerHandleSetSize(L8bfHandle h, int32_t size) {
    RunnerSession& s = RunnerSession::current();
    // A negative size is answered here, so the memory error is left for a resize that was refused.
    if (s.handles().size(h) < 0) return L8BF_ERR_FAILED;
    return s.handles().resize(h, size, s.maxSpace()) ? L8BF_NO_ERR : L8BF_ERR_MEM_FULL;
}
void* runnerHandleLock(L8bfHandle h, uint8_t) {
    return RunnerSession::current().handles().lock(h);
}
void runnerHandleUnlock(L8bfHandle) {}
void runnerHandleRecover(int32_t) {}

int16_t runnerCountResources(uint32_t type) {
    return RunnerSession::current().countResources(type);
}
L8bfHandle runnerGetResource(uint32_t type, int16_t index) {
    return RunnerSession::current().getResource(type, index);
}
void runnerDeleteResource(uint32_t type, int16_t index) {
    RunnerSession::current().deleteResource(type, index);
}
int16_t runnerAddResource(uint32_t type, L8bfHandle) {
    return RunnerSession::current().addResource(type);
}

int16_t runnerInterpolate(const void*, void*, const L8bfRect*, const int32_t*, int16_t) {
    return 0;
}

// In each of these five tables the second number equals the count of functions listed after it, 5
// here. Keep the two in step when adding one.
const L8bfBufferProcs runnerBufferProcs{2,
                                        5,
                                        runnerBufferAllocate,
                                        runnerBufferLock,
                                        runnerBufferUnlock,
                                        runnerBufferFree,
                                        runnerBufferSpace};
const L8bfHandleProcs runnerHandleProcs{1,
                                        7,
                                        runnerHandleNew,
                                        runnerHandleDispose,
                                        runnerHandleSize,
                                        runnerHandleSetSize,
                                        runnerHandleLock,
                                        runnerHandleUnlock,
                                        runnerHandleRecover};
const L8bfResourceProcs runnerResourceProcs{
    3, 4, runnerCountResources, runnerGetResource, runnerDeleteResource, runnerAddResource};
const L8bfImageServicesProcs runnerImageServices{1, 2, runnerInterpolate, runnerInterpolate};
const L8bfPropertyProcs runnerPropertyProcs{1, 2, runnerGetProperty, runnerSetProperty};

// Copies `rows` rows of a plug-in's bytes; empty when the layout is not one this side can copy.
std::vector<uint8_t> runnerCopyRows(const uint8_t* base, int64_t rows, int64_t rowBytes) {
    // The product is formed in 64 bits, so two large 32-bit values cannot wrap past the limit. One
    // copy may take at most a quarter of the largest frame, because displayPixels puts several
    // into one message. Negative strides give an empty copy.
    if (base == nullptr || rows <= 0 || rowBytes <= 0 || rows * rowBytes > kMaxWireFrame / 4)
        return {};
    return {base, base + rows * rowBytes};
}

}  // namespace

RunnerSession::RunnerSession(int socketFd, int sharedFd) : socket_(socketFd), sharedFd_(sharedFd) {
    runnerActiveSession = this;
    installCallbacks();
}

RunnerSession::~RunnerSession() {
    if (shared_ != nullptr) ::munmap(shared_, sharedBytes_);
    runnerActiveSession = nullptr;
}

RunnerSession& RunnerSession::current() {
    return *runnerActiveSession;
}

// Uses _exit because the plug-in may be in the middle of a call on this stack: the process ends at
// once, without unwinding and without running exit handlers or static destructors.
void RunnerSession::hostGone() {
    ::_exit(0);
}

void RunnerSession::send(MessageKind kind, const WireWriter& payload) {
    if (!sendFrame(socket_, static_cast<uint32_t>(kind), payload.bytes())) hostGone();
}

int RunnerSession::serve() {
    for (;;) {
        Frame frame;
        // A closed socket ends the loop with 0, just as quit does. Replies to callbacks are read
        // inside forward, so one arriving here counts as an unknown kind and returns 2.
        if (receiveFrame(socket_, frame) != WireStatus::ok) return 0;
        WireReader in(frame.payload);
        switch (static_cast<MessageKind>(frame.kind)) {
            case MessageKind::open:
                onOpen(in);
                break;
            case MessageKind::hasEntry:
                onHasEntry(in);
                break;
            case MessageKind::call:
                onCall(in);
                break;
            case MessageKind::about:
                onAbout(in);
                break;
            case MessageKind::quit:
                return 0;
            default:
                return 2;
        }
    }
}

// Answers in each case: no resource list at all means the module did not load, while an empty list
// means it loaded but has no resource table.
void RunnerSession::onOpen(WireReader& in) {
    std::string path = in.text(1 << 16);
    std::optional<std::vector<JQ::Pinsel::PluginResource>> resources;
    // RTLD_NOW resolves the module's functions here, so a missing one makes the open fail instead
    // of stopping a later call. RTLD_LOCAL keeps its symbols from being used by modules loaded
    // afterwards.
    module_ = in.ok() ? ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (module_ != nullptr) {
        resources.emplace();
        const auto* table =
            static_cast<const L8bfResource*>(::dlsym(module_, L8BF_RESOURCE_TABLE_SYMBOL));
        if (table != nullptr)
            *resources = JQ::Pinsel::copyResourceTable(table, kRunnerMaxResources);
    }
    WireWriter out;
    std::vector<uint8_t> bytes = encodeOpened(resources);
    for (uint8_t b : bytes) out.u8(b);
    send(MessageKind::opened, out);
}

// Looks each name up once and remembers the answer, null included, so a missing entry is not
// searched for again. Without a module it returns null and remembers nothing.
L8bfEntryProc RunnerSession::entry(const std::string& name) {
    if (module_ == nullptr || name.empty()) return nullptr;
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    auto proc = reinterpret_cast<L8bfEntryProc>(::dlsym(module_, name.c_str()));
    entries_.emplace(name, proc);
    return proc;
}

void RunnerSession::onHasEntry(WireReader& in) {
    std::string name = in.text();
    WireWriter out;
    out.u8(entry(name) != nullptr ? 1 : 0);
    send(MessageKind::entryFound, out);
}

// Called by the constructor and again when onCall replaces the record, since a fresh FilterRecord
// lacks these pointers.
void RunnerSession::installCallbacks() {
    record_.abortProc = runnerAbortProc;
    record_.progressProc = runnerProgressProc;
    // The record points at a member of this session, so the session must stay at its address while
    // plug-in code can run.
    record_.platformData = &platform_;
    record_.bufferProcs = &runnerBufferProcs;
    record_.resourceProcs = &runnerResourceProcs;
    record_.processEvent = runnerProcessEvent;
    record_.displayPixels = runnerDisplayPixels;
    record_.handleProcs = &runnerHandleProcs;
    record_.advanceState = runnerAdvanceState;
    record_.colorServices = runnerColorServices;
    record_.getPropertyObsolete = runnerGetProperty;
    record_.imageServicesProcs = &runnerImageServices;
    record_.propertyProcs = &runnerPropertyProcs;
}

// Runs before a plug-in call and again after each callback reply. The image pointers in the record
// can therefore change while the plug-in is inside a callback, and it must read them anew
// afterwards.
void RunnerSession::applyHostState(const HostState& state) {
    if (!loadHostRecord(state.record, record_)) hostGone();
    abortFlag_ = state.abortFlag;
    const SharedLayout& layout = state.layout;
    // The block is mapped again only when its size changes. Unmapping makes the old image pointers
    // invalid, which is why all three are set again below.
    if (layout.blockBytes != sharedBytes_) {
        if (shared_ != nullptr) ::munmap(shared_, sharedBytes_);
        shared_ = nullptr;
        sharedBytes_ = 0;
        if (layout.blockBytes > 0) {
            void* at = ::mmap(nullptr, layout.blockBytes, PROT_READ | PROT_WRITE, MAP_SHARED,
                              sharedFd_, 0);
            if (at == MAP_FAILED) hostGone();
            shared_ = static_cast<uint8_t*>(at);
            sharedBytes_ = layout.blockBytes;
        }
    }
    auto place = [this](const SharedBuffer& b) -> uint8_t* {
        // Compares with the space left after the offset, as adding offset and bytes could
        // overflow. In a block of 1000 bytes, offset 900 with 100 bytes fits, while 101 bytes give
        // null.
        if (!b.present || b.offset > sharedBytes_ || b.bytes > sharedBytes_ - b.offset)
            return nullptr;
        return shared_ + b.offset;
    };
    record_.inData = place(layout.in);
    record_.outData = place(layout.out);
    record_.maskData = place(layout.mask);
}

// Runs one selector and answers with a done message. Callback messages and their replies may pass
// over the same socket before it, while the entry is running.
void RunnerSession::onCall(WireReader& in) {
    std::string name = in.text();
    int16_t selector = in.i16();
    intptr_t data = static_cast<intptr_t>(in.i64());
    platform_.windowId = in.u64();
    HostState state = HostState::read(in);
    std::optional<std::vector<uint8_t>> parameters = readOptionalBlob(in, kMaxWireFrame);
    // Checked before the record is touched, so the plug-in is not called with values from a
    // message that was cut short.
    if (!in.ok()) hostGone();
    if (selector == L8BF_SELECTOR_PARAMETERS) {
        // A new run: nothing of the last one's blocks remains valid.
        handles_.clear();
        buffers_.clear();
        record_ = FilterRecord{};
        installCallbacks();
    }
    // Must follow the reset above, which would otherwise wipe the host's fields and the image
    // pointers.
    applyHostState(state);
    // The host's parameter block is taken over only at the start of a run; a handle of 0 tells the
    // plug-in that there is none yet.
    if (selector == L8BF_SELECTOR_PARAMETERS)
        record_.parameters = parameters ? handles_.adopt(std::move(*parameters)) : 0;

    int16_t result = L8BF_ERR_FAILED;
    if (L8bfEntryProc proc = entry(name)) {
        // Cleared only once the entry is found: a missing entry reports L8BF_ERR_FAILED, while a
        // plug-in that never writes its result reports 0.
        result = 0;
        proc(selector, &record_, &data, &result);
    }
    WireWriter out;
    out.i16(result);
    out.i64(static_cast<int64_t>(data));
    PluginSetFields::from(record_).write(out);
    std::optional<std::vector<uint8_t>> kept;
    // The parameter block goes back to the host only after the finish call. The plug-in may have
    // replaced the handle, so it is read from the record now; when find returns null, no block is
    // sent.
    if (selector == L8BF_SELECTOR_FINISH)
        if (const std::vector<uint8_t>* block = handles_.find(record_.parameters)) kept = *block;
    writeOptionalBlob(out, kept);
    send(MessageKind::done, out);
}

// Calls an entry with the about record in place of the filter record, so the plug-in has to look
// at the selector before it reads any field. The answer has the same layout as in onCall, with
// zero data, default fields and no block, so one reader can take both.
void RunnerSession::onAbout(WireReader& in) {
    std::string name = in.text();
    platform_.windowId = in.u64();
    if (!in.ok()) hostGone();
    L8bfAboutRecord about{};
    about.size = sizeof about;
    about.interfaceVersion = L8BF_INTERFACE_VERSION;
    about.platformData = &platform_;
    int16_t result = L8BF_ERR_FAILED;
    intptr_t data = 0;
    if (L8bfEntryProc proc = entry(name)) {
        result = 0;
        proc(L8BF_SELECTOR_ABOUT, reinterpret_cast<FilterRecord*>(&about), &data, &result);
    }
    WireWriter out;
    out.i16(result);
    out.i64(0);
    PluginSetFields{}.write(out);
    writeOptionalBlob(out, std::nullopt);
    send(MessageKind::done, out);
}

// Sends the callback with the fields the plug-in has set so far, then waits for a single reply.
// The host state at the reply's start is used up here, so the returned reader stands at the
// callback's own results.
WireReader RunnerSession::forward(CallbackKind kind, const WireWriter& args) {
    WireWriter out;
    out.u32(static_cast<uint32_t>(kind));
    PluginSetFields::from(record_).write(out);
    for (uint8_t b : args.bytes()) out.u8(b);
    send(MessageKind::callback, out);
    // The reply is kept in a member, not a local, so its payload still exists while the caller
    // reads on. The next forward overwrites it, so a caller must finish reading before it starts
    // another.
    if (receiveFrame(socket_, reply_) != WireStatus::ok ||
        static_cast<MessageKind>(reply_.kind) != MessageKind::reply)
        hostGone();
    WireReader in(reply_.payload);
    applyHostState(HostState::read(in));
    if (!in.ok()) hostGone();
    return in;
}

// The reply has no result to read, but waiting for it refreshes abortFlag_, so a plug-in that
// reports progress also learns of a cancel.
void RunnerSession::progress(int32_t done, int32_t total) {
    WireWriter args;
    args.i32(done);
    args.i32(total);
    forward(CallbackKind::progress, args);
}

int16_t RunnerSession::advanceState() {
    WireReader in = forward(CallbackKind::advanceState, {});
    return in.i16();
}

int16_t RunnerSession::colorServices(L8bfColorServicesInfo* info) {
    if (info == nullptr) return L8BF_ERR_PARAM;
    WireWriter args;
    // The struct travels as raw bytes, so both processes need the same layout for it.
    args.blob({reinterpret_cast<const uint8_t*>(info), sizeof *info});
    WireReader in = forward(CallbackKind::colorServices, args);
    int16_t result = in.i16();
    std::vector<uint8_t> back = in.blob(sizeof *info);
    // A block of another size leaves the plug-in's struct unchanged; the result is returned either
    // way.
    if (back.size() == sizeof *info) std::memcpy(info, back.data(), sizeof *info);
    return result;
}

int16_t RunnerSession::displayPixels(const L8bfPixelMap* source, const L8bfRect* srcRect,
                                     int32_t dstRow, int32_t dstCol, L8bfDisplayTarget* target) {
    if (source == nullptr || srcRect == nullptr || target == nullptr) return L8BF_ERR_PARAM;
    // Widened first, because the difference of two 32-bit bounds may not fit in 32 bits.
    const int64_t rows = int64_t(source->bounds.bottom) - source->bounds.top;
    WireWriter args;
    args.i32(source->version);
    writeRect(args, source->bounds);
    args.i32(source->imageMode);
    args.i32(source->rowBytes);
    args.i32(source->colBytes);
    args.i32(source->planeBytes);
    args.blob(runnerCopyRows(source->baseAddr, rows, source->rowBytes));
    // The single mask first, then the list, each as its bytes and strides.
    std::vector<const L8bfPixelMask*> masks;
    if (source->mask != nullptr) masks.push_back(source->mask);
    // The limit counts the single mask too, and it also ends a list that links back to itself.
    for (const L8bfPixelMask* m = source->masks; m != nullptr && masks.size() < kRunnerMaxMasks;
         m = m->next)
        masks.push_back(m);
    // Tells the host whether the first mask sent is the single one: that mask and two from the
    // list give 1 and a count of 3.
    args.u8(source->mask != nullptr ? 1 : 0);
    args.u32(static_cast<uint32_t>(masks.size()));
    for (const L8bfPixelMask* m : masks) {
        args.i32(m->rowBytes);
        args.i32(m->colBytes);
        // A mask has no height of its own here; it is copied with as many rows as the source.
        args.blob(runnerCopyRows(m->maskData, rows, m->rowBytes));
    }
    writeRect(args, *srcRect);
    args.i32(dstRow);
    args.i32(dstCol);
    args.i32(target->width);
    args.i32(target->height);
    args.i32(target->rowBytes);
    // The target's present pixels go along and the whole block comes back, so the host has what is
    // already there to draw over.
    std::vector<uint8_t> pixels = runnerCopyRows(target->pixels, target->height, target->rowBytes);
    args.blob(pixels);
    WireReader in = forward(CallbackKind::displayPixels, args);
    int16_t result = in.i16();
    std::vector<uint8_t> back = in.blob();
    // Only a block of exactly the size sent is written back, which keeps the copy within the rows
    // the plug-in described.
    if (!pixels.empty() && back.size() == pixels.size())
        std::memcpy(target->pixels, back.data(), back.size());
    return result;
}

int16_t RunnerSession::getProperty(uint32_t signature, uint32_t key, int32_t index,
                                   intptr_t* simple, L8bfHandle* complex) {
    WireWriter args;
    args.u32(signature);
    args.u32(key);
    args.i32(index);
    WireReader in = forward(CallbackKind::getProperty, args);
    int16_t result = in.i16();
    int64_t simpleValue = in.i64();
    std::optional<std::vector<uint8_t>> bytes = readOptionalBlob(in, kMaxWireFrame);
    if (simple != nullptr) *simple = static_cast<intptr_t>(simpleValue);
    if (bytes) {
        // The bytes become a handle in this process. When the caller gave no place for it, it is
        // freed at once, since nobody else would know of it and it would stay until the next run.
        L8bfHandle h = handles_.adopt(std::move(*bytes));
        if (complex != nullptr)
            *complex = h;
        else
            handles_.dispose(h);
    }
    return result;
}

int16_t RunnerSession::setProperty(uint32_t signature, uint32_t key, int32_t index,
                                   intptr_t simple) {
    WireWriter args;
    args.u32(signature);
    args.u32(key);
    args.i32(index);
    args.i64(simple);
    return forward(CallbackKind::setProperty, args).i16();
}

int16_t RunnerSession::countResources(uint32_t type) {
    WireWriter args;
    args.u32(type);
    return forward(CallbackKind::countResources, args).i16();
}

// Each call makes a new handle from the bytes received, so changes the plug-in makes there do not
// reach the host's resource. No bytes in the reply give 0.
L8bfHandle RunnerSession::getResource(uint32_t type, int16_t index) {
    WireWriter args;
    args.u32(type);
    args.i16(index);
    WireReader in = forward(CallbackKind::getResource, args);
    std::optional<std::vector<uint8_t>> bytes = readOptionalBlob(in, kMaxWireFrame);
    return bytes ? handles_.adopt(std::move(*bytes)) : 0;
}

void RunnerSession::deleteResource(uint32_t type, int16_t index) {
    WireWriter args;
    args.u32(type);
    args.i16(index);
    // The reply is awaited although nothing in it is returned, so the host has answered before the
    // plug-in can ask for a count or another resource.
    forward(CallbackKind::deleteResource, args);
}

// The host gets the type alone, and its result code is passed on unchanged.
int16_t RunnerSession::addResource(uint32_t type) {
    WireWriter args;
    args.u32(type);
    return forward(CallbackKind::addResource, args).i16();
}
