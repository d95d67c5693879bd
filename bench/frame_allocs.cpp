// Heap allocations per drawn frame: the game itself (src/app/main.cpp) linked with a counting
// operator new and with the buffer swap wrapped (-Wl,--wrap=SDL_GL_SwapWindow), so that each
// swap closes one frame's count. At exit it prints the frames after a warm-up: how many
// allocated at all, the mean and the most allocations in one frame.
//   xvfb-run -a build/bench/bench_frame_allocs --scene 4 --script bench/window/level_00_drive.txt --data-dir DIR
// STRADDLE_ALLOC_WARMUP sets the frames left out at the start (default 120).
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
constexpr int kMaxFrames = 1 << 16;
long perFrame[kMaxFrames];  // static: recording a frame must not allocate
int frames = 0;
long lastCount = 0;

struct Report {
    ~Report() {
        const char* w = std::getenv("STRADDLE_ALLOC_WARMUP");
        int warmup = w ? std::atoi(w) : 120;
        long total = 0, most = 0;
        int allocating = 0, counted = 0;
        for (int i = warmup; i < frames; ++i) {
            ++counted;
            total += perFrame[i];
            if (perFrame[i] > most) most = perFrame[i];
            if (perFrame[i] > 0) ++allocating;
        }
        std::printf("allocs: %d frames after %d of warm-up; %d allocated; mean %.2f a frame, most %ld\n", counted,
                    warmup, allocating, counted ? static_cast<double>(total) / counted : 0.0, most);
    }
} report;

void* counted(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

extern "C" void __real_SDL_GL_SwapWindow(SDL_Window* window);
extern "C" void __wrap_SDL_GL_SwapWindow(SDL_Window* window) {
    __real_SDL_GL_SwapWindow(window);
    long now = allocations.load(std::memory_order_relaxed);
    if (frames < kMaxFrames) perFrame[frames++] = now - lastCount;
    lastCount = now;
}
