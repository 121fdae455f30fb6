#pragma once
// Drawing kept in order and played back per band of rows, the bands spread over
// worker threads. Every command draws only inside the band it is given, so each
// pixel sees the same operations in the same order as when drawn at once: the
// picture does not depend on the number of threads.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/renderer/Rasterizer.h"

namespace engine {

// Runs a job over indices 0 .. n-1 on a fixed set of worker threads and the caller.
class BandPool {
public:
    // Worker threads plus the caller: TOYBOX_RENDER_THREADS when set (1 .. 64), else the
    // machine's cores, at most 8.
    static int DefaultThreads();
    // The pool for a number of threads (the caller counts as one); made on first use.
    static BandPool& For(int threads);
    ~BandPool();
    int threads() const { return static_cast<int>(workers_.size()) + 1; }
    // Runs the job and returns when it is done, the caller taking indices too.
    template <class F>
    void Run(int n, F& f) {
        Start(n, [](void* ctx, int i) { (*static_cast<F*>(ctx))(i); }, &f);
        Wait();
    }
    // Hands the job to the workers and returns at once (with no workers: runs it first).
    // fn and ctx must stay valid until Wait, which every Start needs before the next.
    void Start(int n, void (*fn)(void*, int), void* ctx);
    // Takes what is left of the job, then waits for the workers' part.
    void Wait();
    // Whether every index of the job started has been run (Wait would not block).
    bool Done() const;
    // Wakes the workers to wait for a job awake for a while: a job is coming soon.
    void Warm();

private:
    explicit BandPool(int threads);
    void Work();
    struct State;
    std::unique_ptr<State> s_;
    std::vector<std::thread> workers_;
};

class BandQueue {
public:
    BandQueue() = default;
    BandQueue(const BandQueue&) = delete;
    BandQueue& operator=(const BandQueue&) = delete;
    ~BandQueue();

    // Threads to draw with (1: everything is drawn at once, nothing is kept).
    void SetThreads(int n);
    int threads() const { return threads_; }
    bool kept() const { return threads_ > 1; }
    // The rows the kept drawing is played over.
    void SetArea(const PixelRect& full) { full_ = full; }

    // A copy of n items, alive until the queue is played.
    template <class T>
    T* Copy(const T* items, size_t n) {
        static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= kAlign);
        T* out = static_cast<T*>(Alloc(sizeof(T) * n));
        for (size_t i = 0; i < n; ++i) new (out + i) T(items[i]);
        return out;
    }

    // Keeps f(PixelRect band) to draw rows y0 .. y1 - 1 (at most) later, inside each band.
    // The drawing kept so far may start on the workers meanwhile: f may read only what
    // stays as it is until Play returns.
    template <class F>
    void Add(int y0, int y1, F&& f) {
        AddWith(y0, y1, 0, std::forward<F>(f), [](void*) {});
    }
    // The same with extra bytes kept right after the command object (4-aligned), which
    // fill(void* extra) writes before the command can be played.
    template <class F, class Fill>
    void AddWith(int y0, int y1, size_t extra, F&& f, Fill&& fill) {
        using Fn = std::decay_t<F>;
        static_assert(alignof(Fn) <= kAlign && sizeof(Fn) % 4 == 0);
        void* mem = Alloc(sizeof(Fn) + extra);
        Fn* obj = new (mem) Fn(std::forward<F>(f));
        fill(static_cast<void*>(obj + 1));
        Cmd c;
        c.obj = obj;
        c.run = [](void* o, const PixelRect& band) { (*static_cast<Fn*>(o))(band); };
        if constexpr (!std::is_trivially_destructible_v<Fn>) c.destroy = [](void* o) { static_cast<Fn*>(o)->~Fn(); };
        c.y0 = y0;
        c.y1 = y1;
        Buffer& b = buffers_[cur_];
        b.cmds.push_back(c);
        // Not while the workers are still on the last batch: this one grows meanwhile.
        if (b.cmds.size() >= kBatch && (playing_ < 0 || pool().Done())) Kick();
    }

    // Plays everything kept, band by band, and returns when it is drawn.
    void Play();
    // Drawing will be kept soon: the workers get ready.
    void Warm() {
        if (kept()) pool().Warm();
    }

    // f(PixelRect band) for bands of full's rows, on this queue's threads, back when all are done
    // (nothing may be playing: after Play).
    template <class F>
    void ForBands(const PixelRect& full, F&& f) {
        const int H = full.y1 - full.y0;
        if (H <= 0 || full.x1 <= full.x0) return;
        BandPool& pool = this->pool();
        const int rows = BandRows(H, pool.threads());
        auto one = [&](int b) {
            f(PixelRect{full.x0, full.y0 + b * rows, full.x1, std::min(full.y1, full.y0 + (b + 1) * rows)});
        };
        pool.Run((H + rows - 1) / rows, one);
    }

private:
    static constexpr size_t kAlign = 16, kChunk = 256 * 1024;
    // Kept drawing starts on the workers in batches of this many, while more is kept.
    static constexpr size_t kBatch = 1024;
    struct Cmd {
        void* obj;
        void (*run)(void*, const PixelRect&);
        void (*destroy)(void*) = nullptr;
        int y0, y1;
    };
    // Commands and the memory they keep; one is kept into while the other plays.
    struct Buffer {
        std::vector<Cmd> cmds;
        std::vector<std::unique_ptr<std::byte[]>> chunks;
        size_t chunk = 0, used = 0;  // the chunk being filled, and how much of it is used
        std::vector<std::unique_ptr<std::byte[]>> big;  // blocks larger than a chunk, for one play only
        void* Alloc(size_t size);
        void Clear();
    };
    // A few bands per thread, so uneven rows even out; whole 16-row tiles, so no two
    // bands share a tile of the depth bookkeeping.
    static int BandRows(int height, int threads);
    void* Alloc(size_t size);
    // Starts the buffer being kept into on the workers (after the one playing is done).
    void Kick();
    void Finish();  // waits for the buffer playing, and forgets it
    static void PlayBand(void* self, int band);
    // The pool for this many threads, looked up once.
    BandPool& pool() {
        if (!pool_) pool_ = &BandPool::For(threads_);
        return *pool_;
    }
    int threads_ = 1;
    BandPool* pool_ = nullptr;
    PixelRect full_;
    Buffer buffers_[2];
    int cur_ = 0;
    int playing_ = -1;  // the buffer on the workers
    // Where the playing buffer's bands start (and the last ends): cut where the kept
    // drawing is even, by how many commands meet each 16 rows.
    std::vector<int> bandStart_;
    std::vector<int> stripeLoad_;
    void CutBands(const Buffer& b, int threads);
};

}  // namespace engine
