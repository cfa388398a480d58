/*
 * Coroutines here run in steps: a Routine owns a suspended frame until release() hands the handle
 * to a scheduler, which resumes it from then on. Awaiting the result of nextFrame(), waitSeconds()
 * and the like builds a RoutineAwaiter, whose await_suspend() writes the request into the
 * promise's WaitState. The scheduler reads that state to decide when to resume, and finds an
 * exception that left the body in the promise's error.
 */
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/loop/pending.h"
#include "platform/loop/time.h"

namespace arl {

class RoutineScheduler;

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, Seconds, Operation };

struct WaitState {
    WaitKind kind = WaitKind::None;
    std::uint64_t frame = 0;
    FramePhase phase = FramePhase::Idle;
    double deadline = 0.0;
    std::shared_ptr<const Pending> operation;
};

// A stepped routine: a coroutine that runs across frames. It does nothing until a
// behaviour starts it; then its first step runs at once, up to its first wait.
class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        // Must be set before the first resume, since await_suspend() reads the time and phase
        // through it.
        const RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame alive after the body, so done() and error can
        // still be read. The holder of the handle has to destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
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

// What a routine can wait on: `co_await nextFrame();` and the like.
struct RoutineAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::shared_ptr<const Pending> operation;

    bool await_ready() const noexcept {
        // Only an operation can go on without suspending, when it is null or already done. The
        // other kinds suspend even for waitSeconds(0).
        return kind == WaitKind::Operation && (!operation || operation->isDone());
    }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline RoutineAwaiter nextFrame() { return {WaitKind::NextFrame, 0.0, nullptr}; }
inline RoutineAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0.0, nullptr}; }
inline RoutineAwaiter waitSeconds(double seconds) {
    return {WaitKind::Seconds, seconds, nullptr};
}
inline RoutineAwaiter waitUntilDone(std::shared_ptr<const Pending> operation) {
    return {WaitKind::Operation, 0.0, std::move(operation)};
}

}  // namespace arl
