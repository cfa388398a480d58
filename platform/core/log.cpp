/*
 * Passes every line through `emit`, which can keep it in memory, hand it to a sink, or both.
 * Standard error is used only when neither is set.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace arl {

Log::Log() = default;

void Log::write(std::string_view line) { emit(LogKind::Message, line); }

void Log::write(const Component& writer, std::string_view line) {
    emit(LogKind::Message, line, &writer);
}

void Log::error(std::string_view line) { emit(LogKind::Error, line); }

void Log::keepInMemory() { inMemory_ = true; }

// Setting an empty function removes the sink again.
void Log::setSink(Sink sink) { sink_ = std::move(sink); }

std::vector<std::string> Log::messages() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.kind == LogKind::Message) out.push_back(l.text);
    return out;
}

std::vector<std::string> Log::errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.kind == LogKind::Error) out.push_back(l.text);
    return out;
}

void Log::emit(LogKind kind, std::string_view line, const Component* writer) {
    LogLine entry{kind, std::string(line)};
    // Copied before `writer` is set, so the kept line has a null writer and cannot point at a
    // component that is gone.
    if (inMemory_) lines_.push_back(entry);
    if (sink_) {
        entry.writer = writer;
        sink_(entry);
    } else if (!inMemory_) {
        std::fwrite(entry.text.data(), 1, entry.text.size(), stderr);
        std::fputc('\n', stderr);
    }
}

}  // namespace arl
