// An input script's bytes: every bad line is reported with its number and nothing out of
// range is read; what is read plays into an engine for a few frames without fault.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/input_script.h"
#include "cli/script_player.h"
#include "fuzz/fuzz_check.h"
#include "platform/core/log.h"
#include "platform/loop/engine.h"

namespace {

bool isFinite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void checkRead(const arl::cli::ScriptParse& parsed) {
    for (const auto& error : parsed.errors) {
        ARL_FUZZ_CHECK(error.starts_with("fuzz:"));
        ARL_FUZZ_CHECK(arl::fuzz::isOneLine(error));
    }
    double before = 0.0;
    for (const auto& action : parsed.script.actions) {
        ARL_FUZZ_CHECK(action.line >= 1);
        ARL_FUZZ_CHECK(action.time >= before && action.time <= 1e6);
        ARL_FUZZ_CHECK(action.duration >= 0.0 && action.duration <= 1e6);
        ARL_FUZZ_CHECK(action.finger >= 0 && action.finger <= 9);
        ARL_FUZZ_CHECK(isFinite(action.at.pixels) && isFinite(action.to.pixels));
        ARL_FUZZ_CHECK(std::isfinite(action.vector.x + action.vector.y + action.vector.z));
        before = action.time;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    arl::cli::ScriptParse parsed = arl::cli::parseInputScript(bytes, "fuzz");
    checkRead(parsed);

    const std::size_t actions = parsed.script.actions.size();
    arl::Engine engine;
    engine.log().setSink([](const arl::LogLine&) {});
    arl::cli::ScriptPlayer player(
        std::move(parsed.script), engine, [](const arl::cli::ScriptEffect&) {}, "fuzz");
    // Long frames reach late lines in a few steps.
    for (int frame = 0; frame < 20 && engine.isRunning() && !player.finished(); ++frame) {
        player.beforeFrame(0.5f);
        engine.step(0.5f);
        // A line holds a few deliveries at a time (a double tap's four), however long
        // its gesture lasts.
        ARL_FUZZ_CHECK(player.pendingDeliveries() <= 4 * actions);
    }
    return 0;
}
