#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace arl {

using ListenerId = std::uint64_t;

// A list of run-time listeners invoked in the order they were added. Listeners may be
// added or removed while the signal is being invoked: removed ones are skipped, added
// ones wait for the next invocation.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId add(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }

    bool remove(ListenerId id) {
        for (auto& entry : listeners_) {
            if (entry.id == id && entry.fn) {
                entry.fn = nullptr;
                compactLater_ = true;
                compact();
                return true;
            }
        }
        return false;
    }

    void removeAll() {
        for (auto& entry : listeners_) entry.fn = nullptr;
        compactLater_ = true;
        compact();
    }

    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& entry : listeners_) n += entry.fn ? 1 : 0;
        return n;
    }

    void invoke(Args... args) {
        ++depth_;
        const std::size_t n = listeners_.size();
        try {
            for (std::size_t i = 0; i < n; ++i) {
                if (listeners_[i].fn) {
                    auto fn = listeners_[i].fn;  // the listener may remove itself
                    fn(args...);
                }
            }
        } catch (...) {
            --depth_;
            compact();
            throw;
        }
        --depth_;
        compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };

    void compact() {
        if (depth_ > 0 || !compactLater_) return;
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
        compactLater_ = false;
    }

    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
    bool compactLater_ = false;
};

}  // namespace arl
