#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/frame_pool.h"
#include "platform/core/pending.h"

namespace arl {

class Behaviour;

// The frame pool of the engine a behaviour belongs to.
FramePool& framePoolOf(const Behaviour& owner);

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, Operation };

// What a routine asked to wait for at its last step. The scheduler adds when it asked.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    // Kept alive by the awaiter, which lives in the routine's frame while it waits.
    const Pending* operation = nullptr;
};

// A stepped routine: a coroutine that runs across frames. It does nothing until a
// behaviour starts it; then its first step runs at once, up to its first wait.
class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // A behaviour's routine takes its frame from its engine's pool; any other
        // coroutine returning Routine from the ordinary heap.
        template <class... Args>
        static void* operator new(std::size_t size, const Behaviour& owner, const Args&...) {
            return framePoolOf(owner).allocate(size);
        }
        static void* operator new(std::size_t size) { return FramePool::allocateUnpooled(size); }
        static void operator delete(void* frame) noexcept { FramePool::release(frame); }
        // Pairs with the pooled form above, for a frame whose set-up throws.
        template <class... Args>
        static void operator delete(void* frame, const Behaviour&, const Args&...) noexcept {
            FramePool::release(frame);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a routine can wait on: `co_await nextFrame();` and the like. Each wait is its
// own small type, so a routine's frame holds no more than its waits need.
template <WaitKind Kind>
struct FrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {Kind, 0.0, nullptr};
    }
    void await_resume() const noexcept {}
};

struct SecondsWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Seconds, seconds, nullptr};
    }
    void await_resume() const noexcept {}
};

struct OperationWait {
    std::shared_ptr<const Pending> operation;
    bool await_ready() const noexcept { return !operation || operation->isDone(); }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Operation, 0.0, operation.get()};
    }
    void await_resume() const noexcept {}
};

inline FrameWait<WaitKind::NextFrame> nextFrame() { return {}; }
inline FrameWait<WaitKind::EndOfFrame> endOfFrame() { return {}; }
inline SecondsWait waitSeconds(double seconds) { return {seconds}; }
inline OperationWait waitUntilDone(std::shared_ptr<const Pending> operation) {
    return {std::move(operation)};
}

}  // namespace arl
