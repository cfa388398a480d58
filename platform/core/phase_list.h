#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace arl {

class Behaviour;

// The behaviours one per-frame moment calls, in creation order: only those that are
// started, enabled and have the callback. Walking it touches nothing but the list and
// the calls themselves. Changes made while it is walked are safe: a removed behaviour
// is skipped at once, an added one joins after the walk. A removal leaves a hole that
// the next walk closes, so removing N behaviours costs O(N) however it is done.
class PhaseList {
public:
    template <class F>
    void forEach(F&& f) {
        walking_ = true;
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Behaviour* b = items_[i]) f(*b);
        walking_ = false;
        settle();
    }

    void add(Behaviour* b, std::uint64_t order) {
        if (walking_) {
            waiting_.push_back({b, order});
            return;
        }
        insert(b, order);
    }

    void remove(Behaviour* b, std::uint64_t order) {
        // A behaviour removed and added again before a walk has a hole of its own order
        // in front of it.
        const auto [first, last] = std::equal_range(orders_.begin(), orders_.end(), order);
        for (auto it = first; it != last; ++it) {
            Behaviour*& item = items_[static_cast<std::size_t>(it - orders_.begin())];
            if (item != b) continue;
            item = nullptr;
            holes_ = true;
            break;
        }
        if (!waiting_.empty()) std::erase_if(waiting_, [b](const Waiting& w) { return w.b == b; });
    }

    // Removes every behaviour `dropped` names, in one pass.
    template <class Pred>
    void removeIf(Pred dropped) {
        for (Behaviour*& item : items_)
            if (item && dropped(item)) {
                item = nullptr;
                holes_ = true;
            }
        if (!waiting_.empty())
            std::erase_if(waiting_, [&](const Waiting& w) { return dropped(w.b); });
        if (!walking_) settle();
    }

    std::size_t size() const {
        return static_cast<std::size_t>(
            std::count_if(items_.begin(), items_.end(), [](Behaviour* b) { return b != nullptr; }));
    }

private:
    struct Waiting {
        Behaviour* b;
        std::uint64_t order;
    };

    void insert(Behaviour* b, std::uint64_t order) {
        const auto at = std::upper_bound(orders_.begin(), orders_.end(), order) - orders_.begin();
        orders_.insert(orders_.begin() + at, order);
        items_.insert(items_.begin() + at, b);
    }

    void settle() {
        if (holes_) {
            std::size_t out = 0;
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (!items_[i]) continue;
                items_[out] = items_[i];
                orders_[out] = orders_[i];
                ++out;
            }
            items_.resize(out);
            orders_.resize(out);
            holes_ = false;
        }
        for (const Waiting& w : waiting_) insert(w.b, w.order);
        waiting_.clear();
    }

    std::vector<Behaviour*> items_;
    std::vector<std::uint64_t> orders_;  // creation order of each item, for searching
    std::vector<Waiting> waiting_;
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace arl
