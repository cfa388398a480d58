#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

#include <nlohmann/json.hpp>

namespace arl {
class Engine;
}

namespace arl::cli {

// Prints what happens in a run, a line each: "frame time kind text" columns, one JSON
// object a line, or only the developer log. Control characters in a line's text show as
// \xNN, so that each line stays one line on a terminal. It must outlive the engine it is attached
// to: the engine's shutdown still raises scene events.
class RunPrinter {
public:
    using Json = nlohmann::ordered_json;

    enum class Style { Columns, JsonLines, LogOnly };

    RunPrinter(std::ostream& out, Style style) : out_(out), style_(style) {}

    // A line of the frame that ran last.
    void print(std::string_view kind, std::string_view text, Json fields = Json::object());
    // A line of the frame about to run, `frameTime` long.
    void printAhead(float frameTime, std::string_view kind, std::string_view text,
                    Json fields = Json::object());
    // The developer log's own line, the only kind printed with Style::LogOnly.
    void printLog(std::string_view kind, std::string_view plain, std::string_view text,
                  Json fields);

    void attach(Engine& engine) { engine_ = &engine; }
    // Nothing is printed once the run is over (the engine's shutdown is not news).
    void close() { closed_ = true; }

private:
    void printAt(std::uint64_t frame, double time, std::string_view kind, std::string_view text,
                 Json fields);

    std::ostream& out_;
    Style style_;
    const Engine* engine_ = nullptr;
    bool closed_ = false;
};

}  // namespace arl::cli
