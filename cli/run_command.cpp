#include "cli/run_command.h"

#include <fmt/format.h>

#include "cli/demo_build.h"
#include "platform/loop/engine.h"

namespace arl::cli {

namespace {

std::string_view modeName(LoadSceneMode mode) {
    return mode == LoadSceneMode::Single ? "single" : "additive";
}

// Prefixes every printed line with the frame it happened in.
class FramePrinter {
public:
    FramePrinter(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

    void print(std::string_view kind, std::string_view text) {
        if (closed_) return;
        out_ << fmt::format("{:>6} {:>9.3f} {:<6} {}\n", engine_.time().frameCount,
                            engine_.time().time, kind, text);
    }

    void attach() {
        engine_.log().setSink([this](const LogLine& line) {
            print(line.kind == LogKind::Error ? "error" : "log", line.text);
        });
        auto& scenes = engine_.scenes();
        scenes.sceneLoaded.add([this](Scene& s, LoadSceneMode mode) {
            print("scene", fmt::format("loaded \"{}\" ({})", s.name(), modeName(mode)));
        });
        scenes.sceneUnloaded.add(
            [this](Scene& s) { print("scene", fmt::format("unloaded \"{}\"", s.name())); });
        scenes.activeSceneChanged.add([this](Scene*, Scene* now) {
            if (now) print("scene", fmt::format("active \"{}\"", now->name()));
        });
    }

    // Nothing is printed once the run is over (the engine's shutdown is not news).
    void close() { closed_ = true; }

private:
    Engine& engine_;
    std::ostream& out_;
    bool closed_ = false;
};

}  // namespace

int runCommand(const RunOptions& options, std::ostream& out) {
    Engine engine;
    FramePrinter printer(engine, out);
    printer.attach();

    const auto dataDir = options.dataDir.value_or(SettingsStore::defaultDataDir());
    engine.useSettings(SettingsStore::openFile(SettingsStore::fileIn(dataDir),
                                               [&](const std::string& line) { engine.log().write(line); }));

    addDemoBuild(engine.scenes());
    if (!engine.scenes().openFirstScene(0)) return 1;
    for (int i = 0; i < options.frames && engine.isRunning(); ++i) {
        if (options.frameTime)
            engine.step(*options.frameTime);
        else
            engine.step();
    }
    if (!engine.isRunning()) printer.print("quit", "the application quit");
    printer.close();
    return 0;
}

}  // namespace arl::cli
