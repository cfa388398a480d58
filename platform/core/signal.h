#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/engine_object.h"

namespace arl {

using ListenerId = std::uint64_t;

namespace detail {

// What a connection needs of the listener list it points into, whatever the signal's
// arguments.
class ListenerTable {
public:
    virtual ~ListenerTable() = default;
    virtual bool remove(ListenerId id) = 0;
    virtual bool contains(ListenerId id) const = 0;
};

}  // namespace detail

// Holds one listener in its signal for as long as it lives: destroying it, or moving
// another connection into it, removes the listener. It may outlive the signal.
class Connection {
public:
    Connection() = default;
    Connection(Connection&& other) noexcept
        : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            table_ = std::move(other.table_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto table = table_.lock()) table->remove(id_);
        table_.reset();
        id_ = 0;
    }
    // Whether the listener is still there to be called.
    bool connected() const {
        auto table = table_.lock();
        return table && table->contains(id_);
    }

private:
    template <class...>
    friend class Signal;
    Connection(std::weak_ptr<detail::ListenerTable> table, ListenerId id)
        : table_(std::move(table)), id_(id) {}

    std::weak_ptr<detail::ListenerTable> table_;
    ListenerId id_ = 0;
};

// A list of run-time listeners invoked in the order they were added. Listeners may be
// added or removed while the signal is being invoked: removed ones are skipped, added
// ones wait for the next invocation. An exception from a listener ends the invocation
// and reaches the caller; the list stays as the listeners left it.
//
// A listener added for an owner is dropped once the owner is destroyed: it is never
// called after and no longer counted, so whoever adds it need not remove it. A one-shot
// listener serves one invocation, then is gone. Invoking allocates nothing.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    // Connections point at this signal's listeners, which a copy could not take along.
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    ListenerId add(Listener listener) { return insert(std::move(listener), {}, false); }
    ListenerId add(const EngineObject& owner, Listener listener) {
        return insert(std::move(listener), WeakHandle<const EngineObject>(owner), false);
    }
    ListenerId addOnce(Listener listener) { return insert(std::move(listener), {}, true); }
    ListenerId addOnce(const EngineObject& owner, Listener listener) {
        return insert(std::move(listener), WeakHandle<const EngineObject>(owner), true);
    }
    // The listener stays until the returned connection goes away.
    [[nodiscard]] Connection connect(Listener listener) {
        const ListenerId id = add(std::move(listener));
        return Connection(table_, id);
    }

    bool remove(ListenerId id) { return table_ && table_->remove(id); }
    // Removes every listener added for `owner`; gives how many there were.
    std::size_t removeOwnedBy(const EngineObject& owner) {
        if (!table_) return 0;
        return table_->removeIf([&owner](const Entry& e) { return e.owner.get() == &owner; });
    }
    void removeAll() {
        if (table_) table_->removeIf([](const Entry&) { return true; });
    }

    std::size_t count() const {
        std::size_t n = 0;
        if (table_)
            for (const auto& entry : table_->entries) n += Table::live(entry) ? 1 : 0;
        return n;
    }

    void invoke(Args... args) {
        if (!table_) return;
        // Held so that a listener may even destroy the signal.
        const std::shared_ptr<Table> table = table_;
        const Invocation invocation(*table);
        const std::size_t n = table->entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Listeners added meanwhile go to the end; the deque keeps this one in place.
            Entry& entry = table->entries[i];
            if (!Table::live(entry)) {
                table->dirty = true;
                continue;
            }
            if (entry.once) table->markRemoved(entry);
            entry.fn(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        WeakHandle<const EngineObject> owner;  // empty: kept until removed
        bool once;
        bool removed;
    };

    class Table final : public detail::ListenerTable {
    public:
        static bool live(const Entry& e) { return !e.removed && !e.owner.expired(); }

        bool remove(ListenerId id) override {
            return removeIf([id](const Entry& e) { return e.id == id; }) > 0;
        }
        bool contains(ListenerId id) const override {
            for (const auto& e : entries)
                if (e.id == id) return live(e);
            return false;
        }

        template <class Pred>
        std::size_t removeIf(Pred pred) {
            std::size_t n = 0;
            for (auto& e : entries) {
                if (!live(e) || !pred(e)) continue;
                markRemoved(e);
                ++n;
            }
            compact();
            return n;
        }
        // The entry keeps its function until no invocation runs: it may be the one
        // being called.
        void markRemoved(Entry& e) {
            e.removed = true;
            dirty = true;
        }
        void compact() {
            if (depth > 0 || !dirty) return;
            std::erase_if(entries, [](const Entry& e) { return !live(e); });
            dirty = false;
        }

        std::deque<Entry> entries;
        ListenerId lastId = 0;
        int depth = 0;
        bool dirty = false;
    };

    // Counts the invocations under way and tidies the list when the last one ends,
    // however it ends.
    class Invocation {
    public:
        explicit Invocation(Table& table) : table_(table) { ++table_.depth; }
        ~Invocation() {
            --table_.depth;
            table_.compact();
        }
        Invocation(const Invocation&) = delete;
        Invocation& operator=(const Invocation&) = delete;

    private:
        Table& table_;
    };

    ListenerId insert(Listener listener, WeakHandle<const EngineObject> owner, bool once) {
        if (!table_) table_ = std::make_shared<Table>();
        // Listeners of owners destroyed since the last invocation go now.
        table_->dirty = true;
        table_->compact();
        const ListenerId id = ++table_->lastId;
        table_->entries.push_back({id, std::move(listener), std::move(owner), once, false});
        return id;
    }

    // Made with the first listener, so a signal nobody listens to costs nothing.
    std::shared_ptr<Table> table_;
};

}  // namespace arl
