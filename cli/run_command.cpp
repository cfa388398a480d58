#include "cli/run_command.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/registry.h"
#include "cli/audio_out.h"
#include "cli/camera_tracking.h"
#include "cli/component_events.h"
#include "cli/content_dir.h"
#include "cli/input_script.h"
#include "cli/live_host.h"
#include "cli/moment.h"
#include "cli/run_printer.h"
#include "cli/scene_paths.h"
#include "cli/script_events.h"
#include "cli/script_player.h"
#include "cli/watch.h"
#include "platform/ar/target_handler.h"
#include "platform/ar/virtual_button.h"
#include "platform/assets/asset_store.h"
#include "platform/content/content_errors.h"
#include "platform/content/content_folder.h"
#include "platform/content/content_source.h"
#include "platform/content/content_types.h"
#include "platform/core/log.h"
#include "platform/core/log_format.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/files/whole_file.h"
#include "platform/loop/engine.h"
#include "platform/scenes/scene_manager.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/pointer_dispatcher.h"

namespace arl::cli {

namespace {

// Also the exit code when a script event was skipped, even if nothing else went wrong.
constexpr int kFaults = 1;
// For what the command line got wrong: a content folder that does not exist or a watch that cannot
// be read.
constexpr int kUsageError = 2;

using Json = nlohmann::ordered_json;

std::string_view modeName(LoadSceneMode mode) {
    return mode == LoadSceneMode::Single ? "single" : "additive";
}

std::string pixelsText(glm::vec2 p) { return fmt::format("({:g}, {:g})", p.x, p.y); }

// What a run counts for its summary.
struct Tally {
    int scenesLoaded = 0;
    int faults = 0;
    int applied = 0;
    int skipped = 0;  // an event skipped part way is skipped, and not applied
};

// The components of kind T in the searched scenes, with the name `nameOf` gives them.
template <class T, class Name>
std::vector<std::pair<T*, std::string>> named(Engine& engine, Name nameOf) {
    // Plain pointers into the scenes: use them at once, before a scene can be unloaded.
    std::vector<std::pair<T*, std::string>> out;
    for (Scene* scene : searchedScenes(engine))
        forEachObject(*scene, [&](SceneObject& o, int) {
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.emplace_back(t, nameOf(*t));
        });
    return out;
}

// The image target or virtual button an event names: where it is, or that none listens.
template <class T, class Name>
std::string namedHit(Engine& engine, std::string_view what, const std::string& name, Name nameOf,
                     Json& fields) {
    const auto all = named<T>(engine, nameOf);
    // Views into the strings held by `all`; they serve only for the suggestion when no name
    // matches.
    std::vector<std::string_view> names;
    for (const auto& [t, n] : all) {
        // The first match in search order is the one reported, even if others share its name.
        if (n == name) {
            fields["hit"] = objectPath(t->object());
            return fmt::format("the {} on {}", what, objectPath(t->object()));
        }
        names.push_back(n);
    }
    return fmt::format("no {} \"{}\" in the open scenes{}", what, name, didYouMean(name, names));
}

// What an event that took effect reached.
std::string hitText(Engine& engine, const ScriptEffect& e, Json& fields) {
    if (e.at) {
        fields["at"] = {e.at->x, e.at->y};
        SceneObject* under = engine.pointerEvents().objectUnder(*e.at);
        fields["hit"] = under ? Json(objectPath(*under)) : Json(nullptr);
        return fmt::format("at {} on {}", pixelsText(*e.at),
                           under ? objectPath(*under) : std::string("nothing"));
    }
    switch (e.action.event->names) {
        case EventNames::ImageTarget:
            return namedHit<TargetHandler>(
                engine, "image target", e.action.name,
                [](TargetHandler& t) { return t.targetName(); }, fields);
        case EventNames::VirtualButton:
            return namedHit<VirtualButton>(
                engine, "virtual button", e.action.name,
                [](VirtualButton& b) { return b.buttonName(); }, fields);
        case EventNames::Component: {
            SceneObject* on = targetObject(engine, e.action);
            if (!on) return {};
            fields["hit"] = objectPath(*on);
            return fmt::format("on {}", objectPath(*on));
        }
        case EventNames::Nothing: return {};
    }
    return {};
}

// Everything one run holds, from the content to the summary.
class Run {
public:
    Run(const RunOptions& options, std::ostream& out)
        : options_(options),
          printer_(out, options.logOnly ? RunPrinter::Style::LogOnly
                        : options.json  ? RunPrinter::Style::JsonLines
                                        : RunPrinter::Style::Columns) {}

    // False, with every fault written, when the watches, the script or the build cannot
    // be read; `code` is then the exit code.
    bool prepare(std::ostream& err, int& code);
    // Plays the run to its end and returns the exit code.
    int play(std::ostream& err);

private:
    bool readWatches(std::ostream& err);
    bool readScript(std::ostream& err);
    bool loadBuild(std::ostream& err);
    void attach();
    void printStart();
    void reportEffect(const ScriptEffect& e);
    void reportWatches();
    void rememberPaths(const Scene& scene);
    void startSnapshots(std::ostream& err);
    void finishAudio(std::ostream& err);
    void printEnd(std::ostream& err);
    std::string assetPath(const EngineObject& asset);

    const RunOptions& options_;
    RunPrinter printer_;  // outlives the engine
    Engine engine_;
    std::shared_ptr<ContentTypes> types_ = std::make_shared<ContentTypes>();
    std::vector<std::string> assetPaths_;
    std::vector<Watch> watches_;
    WatchStyle style_;
    // When a run without bounds stops at the latest: a second after the script's last line.
    double scriptEnd() const {
        return script_.actions.empty() ? 0.0 : script_.actions.back().time + kScriptTail;
    }
    // The time the run gives frame `index` (from 0), when it fixes one: a recorded visit's,
    // --frame-time's, or the headless frame time where no window gives real time.
    std::optional<float> fixedFrameTime(int index) const;

    InputScript script_;
    std::vector<float> recordedFrames_;  // a visit recorded frame by frame: its frames' times
    std::string scriptName_;
    std::string scriptText_;  // the script as read, which its events are printed from
    std::size_t eventCount_ = 0;
    std::set<std::string> knownPaths_;  // every object path seen, when there are watches
    float frameTime_ = 0.0f;
    Tally tally_;
    std::optional<std::string> failedLoadLine_;  // the line the scene manager is about to write
    bool shuttingDown_ = false;                  // only errors are printed then
    std::optional<Snapshots> snapshots_;
    std::optional<AudioOut> audioOut_;
};

// Goes on after a bad expression, so all of them are reported at once.
bool Run::readWatches(std::ostream& err) {
    bool ok = true;
    for (const auto& expression : options_.watches) {
        std::string error;
        if (auto w = Watch::parse(expression, error, &types_->components))
            watches_.push_back(std::move(*w));
        else {
            err << "arlessons: --watch " << error << "\n";
            ok = false;
        }
    }
    style_.precise = options_.precise;
    // Reads assetPaths_ when it is called, so it can be set up here before loadBuild has filled
    // that list.
    style_.assetPath = [this](const EngineObject& asset) { return assetPath(asset); };
    return ok;
}

bool Run::readScript(std::ostream& err) {
    if (!options_.script) return true;
    scriptName_ = options_.script->string();
    // The demo visit is a file of the content, read as the content's files are: only
    // where it resolves to inside the folder.
    ContentRead file =
        options_.scriptByDefault
            ? FolderSource(options_.content).read(std::string(kDemoVisit), kMaxScriptBytes)
            : contentRead(readWholeFile(*options_.script, kMaxScriptBytes));
    if (!file.read()) {
        err << "arlessons: cannot read the script " << scriptName_ << ": " << file.reason
            << (file.outcome == ContentRead::Outcome::TooLarge ? ", the most a script may hold"
                                                               : "")
            << "\n";
        return false;
    }
    scriptText_ = std::move(file.bytes);
    ScriptParse parsed = parseInputScript(scriptText_, scriptName_, &types_->components);
    for (const auto& e : parsed.errors) err << e << "\n";
    script_ = std::move(parsed.script);
    recordedFrames_ = script_.frameTimes;
    eventCount_ = script_.actions.size();
    return parsed.errors.empty();
}

bool Run::loadBuild(std::ostream& err) {
    const auto folder = addBuild(engine_, options_.content, types_, err);
    if (!folder) return false;
    assetPaths_ = folder->assetPaths();
    // A camera that cannot be opened is a fault; the run goes on, its targets not found.
    if (options_.camera && !useCamera(engine_, *options_.camera, folder, err)) ++tally_.faults;
    return true;
}

bool Run::prepare(std::ostream& err, int& code) {
    app::registerAppTypes(*types_);
    if (options_.moreTypes) options_.moreTypes(*types_);
    if (!readWatches(err)) {
        code = kUsageError;
        return false;
    }
    code = kFaults;
    if (!readScript(err) || !loadBuild(err)) return false;
    if (options_.audioOut) {
        std::string error;
        if (!audioOut_.emplace().open(*options_.audioOut, error)) {
            err << "arlessons: cannot write the sound file " << options_.audioOut->string() << ": "
                << error << "\n";
            return false;
        }
    }
    engine_.application().setDeviceKind(options_.device);
    if (options_.screen)
        engine_.application().setScreenSize(options_.screen->width, options_.screen->height);
    // A save that loses the app's choice is a fault of the run; what opening the store
    // found and mended is news.
    if (options_.dataDir)
        engine_.useSettings(SettingsStore::openFile(
            SettingsStore::fileIn(*options_.dataDir),
            [this](const std::string& line) { engine_.log().write(line); },
            [this](const std::string& line) { engine_.log().error(line); }));
    return true;
}

// Compares addresses, not contents: it finds the path whose made asset is this very object. The
// result is empty when no path of the build has it.
std::string Run::assetPath(const EngineObject& asset) {
    for (const std::string& path : assetPaths_)
        if (engine_.assets().findMade(path) == &asset) return path;
    return {};
}

void Run::attach() {
    printer_.attach(engine_);
    engine_.log().setSink([this](const LogLine& line) {
        if (shuttingDown_ && line.kind != LogKind::Error) return;
        // The scene manager tells of a failed load just before it writes its line.
        const bool failedLoad = failedLoadLine_ && *failedLoadLine_ == line.text;
        failedLoadLine_.reset();
        if (line.kind == LogKind::Error || failedLoad) {
            ++tally_.faults;
            printer_.printLog(line.kind == LogKind::Error ? "error" : "fault", line.text, line.text,
                              Json::object());
            return;
        }
        if (!line.writer) return printer_.printLog("log", line.text, line.text, Json::object());
        const std::string object = objectPath(line.writer->object());
        const std::string_view component = line.writer->typeName();
        printer_.printLog("log", line.text, fmt::format("{} [{}:{}]", line.text, object, component),
                          {{"object", object}, {"component", component}});
    });
    // Nothing is opened for real: the run shows each link the app asked for.
    engine_.application().urlOpened.add([this](const std::string& url) {
        printer_.print("url", fmt::format("opened {}", url), {{"url", url}});
    });
    auto& scenes = engine_.scenes();
    scenes.loadFailed.add([this](const std::string& line) { failedLoadLine_ = line; });
    scenes.sceneLoaded.add([this](Scene& s, LoadSceneMode mode) {
        ++tally_.scenesLoaded;
        rememberPaths(s);
        printer_.print("scene", fmt::format("loaded \"{}\" ({})", s.name(), modeName(mode)),
                       {{"scene", s.name()}});
    });
    scenes.sceneUnloaded.add([this](Scene& s) {
        if (shuttingDown_) return;
        printer_.print("scene", fmt::format("unloaded \"{}\"", s.name()), {{"scene", s.name()}});
    });
    scenes.activeSceneChanged.add([this](Scene*, Scene* now) {
        if (now && !shuttingDown_)
            printer_.print("scene", fmt::format("active \"{}\"", now->name()),
                           {{"scene", now->name()}});
    });
}

void Run::startSnapshots(std::ostream& err) {
    // Leaves snapshots_ empty when none were asked for; printEnd tests for that.
    if (options_.snapshots.empty() && !options_.series) return;
    snapshots_.emplace(
        options_.snapshots, options_.series, engine_,
        [this, &err](const std::filesystem::path& file, int width, int height) {
            const std::string text = fmt::format("wrote {} ({}x{})", file.string(), width, height);
            // The plain log keeps to the app's own lines; this goes beside the summary.
            if (options_.logOnly) err << "arlessons: snapshot " << text << "\n";
            printer_.print("snapshot", text,
                           {{"file", file.string()}, {"width", width}, {"height", height}});
        },
        [this, &err](const std::string& message) {
            // Counts as a fault and so changes the exit code; the callback after this one only
            // writes its message.
            ++tally_.faults;
            err << "arlessons: " << message << "\n";
        },
        [&err](const std::string& message) { err << "arlessons: " << message << "\n"; });
}

// Only a watch that never finds its value asks for them, naming the nearest path.
void Run::rememberPaths(const Scene& scene) {
    if (watches_.empty()) return;
    forEachObject(scene, [this](SceneObject& o, int) { knownPaths_.insert(objectPath(o)); });
}

// The choices a run makes when not told: they shape its output, so they are shown.
void Run::printStart() {
    std::vector<std::string> parts;
    parts.push_back(fmt::format(
        "content {}{}", options_.content.string(),
        options_.contentNote.empty() ? "" : fmt::format(" ({})", options_.contentNote)));
    if (options_.script)
        parts.push_back(fmt::format("script {}{}", scriptName_,
                                    options_.scriptByDefault ? " (the content's demo visit)" : ""));
    else
        parts.push_back("no script");
    if (options_.frames)
        parts.push_back(fmt::format("at most {} frames", *options_.frames));
    else if (!options_.seconds && !recordedFrames_.empty())
        parts.push_back(
            fmt::format("{} frames, as recorded (the default)", recordedFrames_.size()));
    else if (!options_.seconds && options_.live)
        parts.push_back("until the app quits (the default)");
    else if (!options_.seconds)
        parts.push_back(
            script_.actions.empty()
                ? fmt::format("at most {} frames (the default)", kDefaultRunFrames)
                : fmt::format("at most {} frames, or to {:g} s for the script (the default)",
                              kDefaultRunFrames, scriptEnd()));
    if (options_.seconds) parts.push_back(fmt::format("at most {:g} s", *options_.seconds));
    for (const auto& [name, kind] : kDeviceNames)
        if (kind == options_.device)
            parts.push_back(
                fmt::format("device {}{}", name, options_.deviceByDefault ? " (the default)" : ""));
    parts.push_back(options_.dataDir ? fmt::format("settings in {}", options_.dataDir->string())
                                     : std::string("settings fresh, in memory"));
    if (options_.screen)
        parts.push_back(
            fmt::format("screen {}x{}", options_.screen->width, options_.screen->height));
    printer_.print("run", fmt::format("{}", fmt::join(parts, "; ")),
                   {{"content", options_.content.string()},
                    {"script", options_.script ? Json(scriptName_) : Json(nullptr)}});
}

void Run::reportEffect(const ScriptEffect& e) {
    const ScriptAction& a = e.action;
    const std::string_view event = eventText(scriptText_, a.lineStart);
    Json fields = {{"file", scriptName_}, {"line", a.line}, {"event", event}};
    std::string outcome;
    if (!e.skipped.empty()) {
        ++tally_.skipped;
        if (e.tookEffectBefore) --tally_.applied;
        fields["skipped"] = e.skipped;
        outcome = fmt::format("skipped: {}", e.skipped);
    } else {
        ++tally_.applied;
        outcome = hitText(engine_, e, fields);
    }
    printer_.printAhead(frameTime_, "script",
                        fmt::format("{}:{}: {}{}{}", scriptName_, a.line, event,
                                    outcome.empty() ? "" : ": ", outcome),
                        std::move(fields));
}

void Run::reportWatches() {
    // Prints a watch only when changed() returns a value, so a steady one adds no lines.
    for (auto& w : watches_)
        if (auto value = w.changed(engine_, style_))
            printer_.print("watch", fmt::format("{} = {}", w.expression(), *value),
                           {{"watch", w.expression()}, {"value", *value}});
}

// A sound file that could not be written is a fault of the run.
void Run::finishAudio(std::ostream& err) {
    std::string error;
    if (audioOut_->finish(error)) return;
    ++tally_.faults;
    err << "arlessons: cannot write the sound file " << options_.audioOut->string() << ": " << error
        << "\n";
}

void Run::printEnd(std::ostream& err) {
    if (snapshots_) snapshots_->finish();
    if (std::ranges::any_of(watches_, [](const Watch& w) { return !w.resolved(); }))
        for (Scene* scene : searchedScenes(engine_)) rememberPaths(*scene);
    const std::vector<std::string> known(knownPaths_.begin(), knownPaths_.end());
    for (const Watch& w : watches_)
        if (!w.resolved())
            printer_.print("watch",
                           fmt::format("{} never had a value: {}", w.expression(),
                                       w.whyMissing(engine_, known)),
                           {{"watch", w.expression()}, {"resolved", false}});
    // The engine's shutdown is not news, but what it finds never given back is a fault.
    shuttingDown_ = true;
    engine_.shutDown();

    const int skipped = tally_.skipped;
    const int applied = tally_.applied;
    const int notReached = static_cast<int>(eventCount_) - applied - skipped;
    const auto frames = engine_.time().frameCount;
    std::string summary = fmt::format(
        "{} frame{}, {} scene{} loaded, {} event{} applied, {} skipped, {} fault{}", frames,
        frames == 1 ? "" : "s", tally_.scenesLoaded, tally_.scenesLoaded == 1 ? "" : "s", applied,
        applied == 1 ? "" : "s", skipped, tally_.faults, tally_.faults == 1 ? "" : "s");
    if (notReached > 0) summary += fmt::format(", {} not reached", notReached);
    if (options_.logOnly) {
        err << "arlessons: " << summary << "\n";
        return;
    }
    printer_.print("end", summary,
                   {{"frames", frames},
                    {"scenesLoaded", tally_.scenesLoaded},
                    {"applied", applied},
                    {"skipped", skipped},
                    {"faults", tally_.faults},
                    {"notReached", notReached}});
}

std::optional<float> Run::fixedFrameTime(int index) const {
    if (static_cast<std::size_t>(index) < recordedFrames_.size())
        return recordedFrames_[static_cast<std::size_t>(index)];
    if (options_.frameTime) return options_.frameTime;
    // A script is timed in running time: played live, it keeps the headless frames so
    // that it reaches what it reaches headless.
    if (!options_.live || options_.script) return engine_.headlessFrameTime();
    return std::nullopt;
}

int Run::play(std::ostream& err) {
    attach();
    startSnapshots(err);
    if (options_.live) options_.live->start(engine_);
    printStart();
    if (!engine_.scenes().openFirstScene(0)) {
        err << "arlessons: the content's first scene cannot be opened\n";
        return kFaults;
    }
    // Unbounded, a run lasts its default frames, or longer when the script needs it.
    const double scriptTime = scriptEnd();
    ScriptPlayer player(
        std::move(script_), engine_, [this](const ScriptEffect& e) { reportEffect(e); },
        scriptName_);
    reportWatches();
    const bool bounded = options_.frames || options_.seconds;
    // A recorded visit lasts its frames; a live one until the app quits.
    const int unbounded = !recordedFrames_.empty() ? static_cast<int>(recordedFrames_.size())
                          : options_.live          ? std::numeric_limits<int>::max()
                                                   : kDefaultRunFrames;
    const int frameLimit =
        options_.frames.value_or(options_.seconds ? std::numeric_limits<int>::max() : unbounded);
    const bool tail = recordedFrames_.empty() && !bounded;  // the script's second after its end
    for (int i = 0; engine_.isRunning(); ++i) {
        const double now = engine_.time().time;
        if (options_.seconds && reached(now, *options_.seconds)) break;
        if (i >= frameLimit && (!tail || reached(now, scriptTime))) break;
        const std::optional<float> fixed = fixedFrameTime(i);
        frameTime_ = options_.live ? options_.live->beforeFrame(engine_, fixed)
                                   : fixed.value_or(engine_.headlessFrameTime());
        player.beforeFrame(frameTime_);
        engine_.step(frameTime_);
        if (audioOut_) audioOut_->afterFrame(engine_);
        if (options_.live) options_.live->afterFrame(engine_);
        reportWatches();
    }
    if (!engine_.isRunning()) printer_.print("quit", "the application quit");
    if (audioOut_) finishAudio(err);
    printEnd(err);
    printer_.close();
    const bool clean = tally_.skipped == 0 && tally_.faults == 0;
    return clean ? 0 : kFaults;
}

}  // namespace

std::filesystem::path defaultScript(const std::filesystem::path& content) {
    return content / kDemoVisit;
}

int runCommand(const RunOptions& options, std::ostream& out, std::ostream& err) {
    if (!contentFolderExists(options.content, err)) return kUsageError;
    Run run(options, out);
    int code = 0;
    // Nothing has been played at this point, and prepare has already written the reason to `err`.
    if (!run.prepare(err, code)) return code;
    return run.play(err);
}

}  // namespace arl::cli
