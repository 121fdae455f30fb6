#include "engine/renderer/BandQueue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Log.h"

namespace engine {

struct BandPool::State {
    std::mutex m;
    std::condition_variable wake, done;
    std::mutex runLock;  // one job at a time
    bool stop = false;
    // The job: its number in the high half of next, the next index to take in the low half,
    // so a worker that wakes late can never take an index of a later job.
    std::atomic<uint64_t> next{0};
    std::atomic<uint32_t> job{0};  // written under m, read without it to spin on
    int sleepers = 0;              // workers waiting on wake (under m)
    uint32_t warm = 0;             // bumped to wake the workers ahead of a job (under m)
    int count = 0;
    void (*fn)(void*, int) = nullptr;
    void* ctx = nullptr;
    std::atomic<int> finished{0};
    bool waiting = false;  // the caller sleeps until finished reaches the job's size (under m)
    uint32_t runJob = 0;   // the job started and not yet waited for, and its size (caller only)
    int started = 0;

    // Takes and runs indices of job j while there are any.
    void Take(uint32_t j, int n, void (*f)(void*, int), void* c) {
        for (;;) {
            uint64_t v = next.load(std::memory_order_acquire);
            if (static_cast<uint32_t>(v >> 32) != j || static_cast<int>(v & 0xffffffffu) >= n) return;
            if (!next.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel)) continue;
            f(c, static_cast<int>(v & 0xffffffffu));
            if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == n) {
                std::lock_guard<std::mutex> lock(m);
                if (waiting) done.notify_one();
            }
        }
    }
};

int BandPool::DefaultThreads() {
    if (const char* env = std::getenv("TOYBOX_RENDER_THREADS")) {
        char* end = nullptr;
        long n = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && n >= 1 && n <= 64) return static_cast<int>(n);
        Debug::LogWarningf("TOYBOX_RENDER_THREADS=\"", env, "\" is not a number from 1 to 64: the machine's cores are used");
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(hw, 1u, 8u));
}

BandPool& BandPool::For(int threads) {
    static std::mutex m;
    static std::map<int, std::unique_ptr<BandPool>> pools;
    std::lock_guard<std::mutex> lock(m);
    threads = std::clamp(threads, 1, 64);
    auto& p = pools[threads];
    if (!p) p.reset(new BandPool(threads));
    return *p;
}

BandPool::BandPool(int threads) : s_(std::make_unique<State>()) {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(s_->m);
        s_->stop = true;
    }
    s_->wake.notify_all();
    for (auto& t : workers_) t.join();
}

namespace {
// A frame's jobs come close together, and a thread that went to sleep takes long to wake
// (on a virtual machine, a whole idle processor does): a worker looks for the next job a
// while before it sleeps, and the caller for the end of one before it does.
// Spins while busy() for at most the given time; false when it is still busy.
template <class Busy>
bool SpinWhile(Busy&& busy, std::chrono::microseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (busy()) {
        for (int i = 0; i < 32; ++i) {
#if defined(__SSE2__)
            _mm_pause();
#endif
        }
        if (std::chrono::steady_clock::now() > end) return busy();
    }
    return false;
}
constexpr std::chrono::microseconds kWorkerSpin{150}, kWarmSpin{4000}, kCallerSpin{2000};
}  // namespace

void BandPool::Work() {
    State& s = *s_;
    uint32_t seen = 0, warm = 0;
    auto spin = kWorkerSpin;
    for (;;) {
        SpinWhile([&] { return s.job.load(std::memory_order_acquire) == seen; }, spin);
        spin = kWorkerSpin;
        std::unique_lock<std::mutex> lock(s.m);
        if (!s.stop && s.job.load(std::memory_order_relaxed) == seen) {
            ++s.sleepers;
            s.wake.wait(lock, [&] {
                return s.stop || s.job.load(std::memory_order_relaxed) != seen || s.warm != warm;
            });
            --s.sleepers;
        }
        if (s.stop) return;
        if (s.job.load(std::memory_order_relaxed) == seen) {
            // Woken ahead of a job: wait for it awake.
            warm = s.warm;
            spin = kWarmSpin;
            continue;
        }
        warm = s.warm;
        seen = s.job.load(std::memory_order_relaxed);
        const int n = s.count;
        auto* fn = s.fn;
        void* ctx = s.ctx;
        lock.unlock();
        s.Take(seen, n, fn, ctx);
    }
}

void BandPool::Start(int n, void (*fn)(void*, int), void* ctx) {
    State& s = *s_;
    s.runLock.lock();
    s.started = n;
    if (n <= 0) return;
    if (workers_.empty() || n == 1) {
        for (int i = 0; i < n; ++i) fn(ctx, i);
        s.started = 0;
        return;
    }
    bool sleeping;
    {
        std::lock_guard<std::mutex> lock(s.m);
        s.runJob = s.job.load(std::memory_order_relaxed) + 1;
        s.fn = fn;
        s.ctx = ctx;
        s.count = n;
        s.finished.store(0);
        s.next.store(static_cast<uint64_t>(s.runJob) << 32, std::memory_order_release);
        s.job.store(s.runJob, std::memory_order_release);
        sleeping = s.sleepers > 0;
    }
    if (sleeping) s.wake.notify_all();
}

void BandPool::Warm() {
    if (workers_.empty()) return;
    std::lock_guard<std::mutex> lock(s_->m);
    ++s_->warm;
    if (s_->sleepers > 0) s_->wake.notify_all();
}

bool BandPool::Done() const {
    return s_->started <= 0 || s_->finished.load(std::memory_order_acquire) == s_->started;
}

void BandPool::Wait() {
    State& s = *s_;
    const int n = s.started;
    if (n > 0) {
        s.Take(s.runJob, n, s.fn, s.ctx);
        // Only for indices still being run: workers that wake later find nothing left.
        SpinWhile([&] { return s.finished.load(std::memory_order_acquire) != n; }, kCallerSpin);
        if (s.finished.load(std::memory_order_acquire) != n) {
            std::unique_lock<std::mutex> lock(s.m);
            s.waiting = true;
            s.done.wait(lock, [&] { return s.finished.load(std::memory_order_acquire) == n; });
            s.waiting = false;
        }
    }
    s.started = 0;
    s.runLock.unlock();
}

BandQueue::~BandQueue() {
    Finish();
    buffers_[0].Clear();
    buffers_[1].Clear();
}

void BandQueue::SetThreads(int n) {
    Play();
    threads_ = n < 1 ? 1 : n;
    pool_ = nullptr;
}

void* BandQueue::Buffer::Alloc(size_t size) {
    if (size > kChunk) {
        big.push_back(std::make_unique<std::byte[]>(size));
        return big.back().get();
    }
    if (chunks.empty() || used + size > kChunk) {
        if (!chunks.empty()) ++chunk;
        if (chunk >= chunks.size()) chunks.push_back(std::make_unique<std::byte[]>(kChunk));
        used = 0;
    }
    void* p = chunks[chunk].get() + used;
    used += size;
    return p;
}

void BandQueue::Buffer::Clear() {
    for (Cmd& c : cmds)
        if (c.destroy) c.destroy(c.obj);
    cmds.clear();
    big.clear();
    chunk = 0;
    used = 0;
}

void* BandQueue::Alloc(size_t size) {
    // Every block starts on kAlign, which covers what is kept here.
    return buffers_[cur_].Alloc((size + kAlign - 1) & ~(kAlign - 1));
}

int BandQueue::BandRows(int height, int threads) {
    const int per = std::max(1, threads * 3);
    return std::clamp(((height + per - 1) / per + 15) & ~15, 16, 256);
}

void BandQueue::CutBands(const Buffer& b, int threads) {
    const int H = full_.y1 - full_.y0;
    const int stripes = (H + 15) >> 4;
    // Commands meeting each stripe, from where they start and end.
    stripeLoad_.assign(static_cast<size_t>(stripes) + 1, 0);
    for (const Cmd& c : b.cmds) {
        const int s0 = std::clamp((c.y0 - full_.y0) >> 4, 0, stripes - 1);
        const int s1 = std::clamp((c.y1 - 1 - full_.y0) >> 4, 0, stripes - 1);
        ++stripeLoad_[static_cast<size_t>(s0)];
        --stripeLoad_[static_cast<size_t>(s1) + 1];
    }
    long total = 0;
    for (int s = 0, run = 0; s < stripes; ++s) {
        run += stripeLoad_[static_cast<size_t>(s)];
        stripeLoad_[static_cast<size_t>(s)] = run + 1;  // every stripe costs something
        total += run + 1;
    }
    const int bands = std::clamp(threads * 3, 1, stripes);
    bandStart_.clear();
    bandStart_.push_back(full_.y0);
    long acc = 0;
    for (int s = 0; s < stripes; ++s) {
        acc += stripeLoad_[static_cast<size_t>(s)];
        const int cut = static_cast<int>(bandStart_.size());
        if (s + 1 < stripes && cut < bands && acc * bands >= total * cut) bandStart_.push_back(full_.y0 + ((s + 1) << 4));
    }
    bandStart_.push_back(full_.y1);
}

void BandQueue::PlayBand(void* self, int b) {
    auto* q = static_cast<BandQueue*>(self);
    const PixelRect& full = q->full_;
    const PixelRect band{full.x0, q->bandStart_[static_cast<size_t>(b)], full.x1,
                         q->bandStart_[static_cast<size_t>(b) + 1]};
    for (const Cmd& c : q->buffers_[q->playing_].cmds)
        if (c.y1 > band.y0 && c.y0 < band.y1) c.run(c.obj, band);
}

void BandQueue::Finish() {
    if (playing_ < 0) return;
    pool().Wait();
    buffers_[playing_].Clear();
    playing_ = -1;
}

void BandQueue::Kick() {
    Finish();
    const int H = full_.y1 - full_.y0;
    if (H <= 0 || full_.x1 <= full_.x0) {
        buffers_[cur_].Clear();
        return;
    }
    BandPool& pool = this->pool();
    CutBands(buffers_[cur_], pool.threads());
    playing_ = cur_;
    cur_ ^= 1;
    pool.Start(static_cast<int>(bandStart_.size()) - 1, &PlayBand, this);
}

void BandQueue::Play() {
    if (buffers_[cur_].cmds.empty()) {
        Finish();
        return;
    }
    Kick();
    Finish();
}

}  // namespace engine
