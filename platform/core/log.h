#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arl {

class Component;

// The developer log: plain lines without levels or prefixes. Lines written by the app
// and errors caught by the frame loop are kept apart only so tools can label them.
enum class LogKind { Message, Error };

struct LogLine {
    LogKind kind;
    std::string text;
    // The component that wrote the line, when it named itself. A sink may look at it while
    // the line is delivered; lines kept in memory do not hold it.
    const Component* writer = nullptr;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    // A log writes to standard error unless it is told to keep its lines in memory or
    // is given a sink of its own.
    Log();

    void write(std::string_view line);
    void write(const Component& writer, std::string_view line);
    void error(std::string_view line);

    void keepInMemory();
    void setSink(Sink sink);

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> messages() const;
    std::vector<std::string> errors() const;
    void clear() { lines_.clear(); }

private:
    void emit(LogKind kind, std::string_view line, const Component* writer = nullptr);

    Sink sink_;
    bool inMemory_ = false;
    std::vector<LogLine> lines_;
};

}  // namespace arl
