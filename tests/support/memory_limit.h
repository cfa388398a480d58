#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace arl::testing {

// AddressSanitizer reserves terabytes of address space up front, so a limit on it cannot
// hold there: tests with a memory limit skip themselves in such a build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// What a child run under a memory limit gave: its exit status (-1 when it did not exit
// of itself, as when killed or aborted), and the text its body handed back.
struct LimitedRun {
    int status = -1;
    std::string text;
};

// Runs `body` in a forked child whose address space may grow by at most `extraBytes`
// beyond what this process holds now, so a fault that would take all the machine's memory
// ends the child instead; a child still running after `seconds` is ended too, so a hang
// fails the test rather than stopping it. The body returns the child's exit status and
// may set `text`, which comes back through a pipe.
inline LimitedRun runWithMemoryLimit(std::size_t extraBytes,
                                     const std::function<int(std::string& text)>& body,
                                     unsigned seconds = 20) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const auto limit =
        static_cast<rlim_t>(pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + extraBytes);
    int channel[2];
    if (::pipe(channel) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        ::alarm(seconds);
        std::string text;
        const int status = body(text);
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t n = ::write(channel[1], text.data() + sent, text.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(status);
    }
    ::close(channel[1]);
    LimitedRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        run.text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int wait = 0;
    if (child > 0 && ::waitpid(child, &wait, 0) == child && WIFEXITED(wait))
        run.status = WEXITSTATUS(wait);
    return run;
}

}  // namespace arl::testing
