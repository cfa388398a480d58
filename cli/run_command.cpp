#include "cli/run_command.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/registry.h"
#include "cli/input_script.h"
#include "cli/script_player.h"
#include "cli/watch.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/settings/settings_store.h"

namespace arl::cli {

namespace {

std::string_view modeName(LoadSceneMode mode) {
    return mode == LoadSceneMode::Single ? "single" : "additive";
}

// Prints what happens in a run, each line after the frame it happened in. It must outlive
// the engine it is attached to: the engine's shutdown still raises scene events.
class FramePrinter {
public:
    FramePrinter(std::ostream& out, bool logOnly) : out_(out), logOnly_(logOnly) {}

    void print(std::string_view kind, std::string_view text) {
        if (closed_) return;
        if (logOnly_) {
            if (kind == "log" || kind == "error") out_ << text << "\n";
            return;
        }
        out_ << fmt::format("{:>6} {:>9.3f} {:<6} {}\n", engine_->time().frameCount,
                            engine_->time().time, kind, text);
    }

    void attach(Engine& engine) {
        engine_ = &engine;
        engine.log().setSink([this](const LogLine& line) {
            print(line.kind == LogKind::Error ? "error" : "log", line.text);
        });
        auto& scenes = engine.scenes();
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
    const Engine* engine_ = nullptr;
    std::ostream& out_;
    bool logOnly_;
    bool closed_ = false;
};

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds the content's build to the engine; false, with every fault written, when the
// build cannot be read.
bool loadBuild(Engine& engine, const std::filesystem::path& content, std::ostream& err) {
    auto types = std::make_shared<ContentTypes>();
    app::registerAppTypes(*types);
    auto folder =
        std::make_shared<ContentFolder>(engine, types, std::make_shared<FolderSource>(content));
    ContentErrors errors;
    if (addContentBuild(folder, errors)) return true;
    for (const ContentError& e : errors.list()) err << e.text() << "\n";
    return false;
}

}  // namespace

std::filesystem::path defaultScript(const std::filesystem::path& content) {
    return content / "scripts" / "demo-visit.txt";
}

int runCommand(const RunOptions& options, std::ostream& out, std::ostream& err) {
    std::vector<Watch> watches;
    bool bad = false;
    for (const auto& expression : options.watches) {
        std::string error;
        if (auto w = Watch::parse(expression, error))
            watches.push_back(std::move(*w));
        else {
            err << "arlessons: --watch " << error << "\n";
            bad = true;
        }
    }
    InputScript script;
    std::string scriptName;
    if (options.script) {
        scriptName = options.script->filename().string();
        auto text = readFile(*options.script);
        if (!text) {
            err << "arlessons: cannot read the script " << options.script->string() << "\n";
            return 1;
        }
        ScriptParse parsed = parseInputScript(*text, scriptName);
        for (const auto& e : parsed.errors) err << e << "\n";
        bad |= !parsed.errors.empty();
        script = std::move(parsed.script);
    }
    if (bad) return 1;

    FramePrinter printer(out, options.logOnly);
    Engine engine;
    if (!loadBuild(engine, options.content, err)) return 1;
    printer.attach(engine);
    const auto dataDir = options.dataDir.value_or(SettingsStore::defaultDataDir());
    engine.useSettings(
        SettingsStore::openFile(SettingsStore::fileIn(dataDir),
                                [&](const std::string& line) { engine.log().write(line); }));

    if (!engine.scenes().openFirstScene(0)) {
        err << "arlessons: the content's first scene cannot be opened\n";
        return 1;
    }

    ScriptPlayer player(
        std::move(script), engine, [&](const std::string& line) { printer.print("script", line); },
        scriptName);
    auto report = [&] {
        if (options.logOnly) return;
        for (auto& w : watches)
            if (auto value = w.changed(engine))
                printer.print("watch", fmt::format("{} = {}", w.expression(), *value));
    };
    report();
    const int frameLimit = options.frames.value_or(options.seconds ? std::numeric_limits<int>::max()
                                                                   : kDefaultRunFrames);
    for (int i = 0; i < frameLimit && engine.isRunning(); ++i) {
        if (options.seconds && engine.time().time >= *options.seconds - 1e-9) break;
        const float dt = options.frameTime.value_or(engine.headlessFrameTime());
        player.beforeFrame(dt);
        engine.step(dt);
        report();
    }
    if (!engine.isRunning()) printer.print("quit", "the application quit");
    printer.close();
    return 0;
}

}  // namespace arl::cli
