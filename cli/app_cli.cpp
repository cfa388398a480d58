#include "cli/app_cli.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/check_command.h"
#include "cli/content_dir.h"
#include "cli/play_command.h"
#include "cli/run_command.h"
#include "cli/script_words.h"
#include "cli/snapshots.h"
#include "cli/track_command.h"
#include "cli/tree_command.h"
#include "platform/content/content_errors.h"

namespace arl::cli {

namespace {

constexpr int kUsageError = 2;

// Writes to `err`, so `out` carries nothing but results, and returns the exit code so that a
// caller can report and leave in one statement.
int usageError(std::ostream& err, std::string_view message) {
    err << "arlessons: " << message << "\n"
        << "Run 'arlessons --help' for usage.\n";
    return kUsageError;
}

// A whole number of frames, 0 or more, that fits an int.
CLI::Validator frameCount() {
    // CLI11 takes an empty string from a validator as acceptance and anything else as the error
    // message.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Wider than the int it ends up in, so 3000000000 still parses and is then refused by
            // the range check below. Longer numbers fail in from_chars itself, through `ec`.
            long long n = -1;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // from_chars stops at the first character it can't use, so "12x" parses as 12 with
            // `end` at the x. Comparing `end` with the end of the text refuses it; empty text
            // fails through `ec`.
            const bool whole = ec == std::errc() && end == text.data() + text.size();
            if (whole && n >= 0 && n <= std::numeric_limits<int>::max()) return {};
            return fmt::format("expected a whole number of frames, 0 or more; found '{}'", text);
        },
        "N");
}

// The least a time option takes: 0, more than 0, or a value of its own.
struct Least {
    double seconds = 0.0;
    bool included = true;
};
constexpr Least kZeroOrMore{0.0, true};
constexpr Least kMoreThanZero{0.0, false};
// Between the pictures of a series: their count since the start must stay a whole
// number, whatever the run's length.
constexpr Least kSeriesInterval{0.001, true};

// Seconds from `least` to the scripts' most, as the option's value is stored: a float
// that a number rounds to 0 or to infinity is out of range too.
template <class Stored>
CLI::Validator seconds(Least least) {
    return CLI::Validator(
        [least](std::string& text) -> std::string {
            double read = -1.0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), read);
            const bool number = ec == std::errc() && end == text.data() + text.size();
            // Within range as read first, so that it converts to the stored type.
            auto above = [least](double s) {
                return least.included ? s >= least.seconds : s > least.seconds;
            };
            const bool inRange =
                number && std::isfinite(read) && above(read) && read <= kMaxSeconds;
            if (inRange && above(static_cast<double>(static_cast<Stored>(read)))) return {};
            const std::string from = least.included ? fmt::format("{:g} or more", least.seconds)
                                                    : fmt::format("more than {:g}", least.seconds);
            return fmt::format("expected seconds, {} and at most {:.0f}; found '{}'", from,
                               kMaxSeconds, text);
        },
        "S");
}

// A device kind by its name, as --device takes it; the names are checked before.
CLI::Validator deviceKind() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // The accepted names come from kDeviceNames, but the message and the type name below
            // spell them out, so a new device kind means changing all three.
            for (const auto& [name, kind] : kDeviceNames)
                if (text == name) return {};
            return fmt::format("expected handheld, desktop, console or unknown; found '{}'", text);
        },
        "{handheld,desktop,console,unknown}");
}

// A folder, or a path where one can be made: what of it exists is a folder.
CLI::Validator folderOrNew() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code ec;
            for (std::filesystem::path p(text); !p.empty(); p = p.parent_path()) {
                const auto type = std::filesystem::status(p, ec).type();
                if (type == std::filesystem::file_type::directory) return {};
                if (type != std::filesystem::file_type::not_found)
                    return p == std::filesystem::path(text)
                               ? fmt::format("'{}' is not a folder", text)
                               : fmt::format("'{}' cannot be a folder: '{}' is not a folder", text,
                                             p.string());
                if (p == p.parent_path()) break;
            }
            return {};
        },
        "");  // help goes on naming the value TEXT
}

// A value that `parse` reads, as its option takes it; the value itself is read after.
template <class Parse>
CLI::Validator parsedBy(Parse parse, std::string name) {
    // Holds a copy of `parse` and uses its result only as a yes or no. On failure `parse` must
    // fill in `error`, because an empty message would count as acceptance.
    return CLI::Validator(
        [parse](std::string& text) -> std::string {
            std::string error;
            return parse(text, error) ? std::string() : error;
        },
        std::move(name));
}

// An option the command does not have, with the nearest one it has; nothing when every
// option given is known.
std::optional<std::string> unknownOption(const CLI::App& command,
                                         const std::vector<std::string>& args) {
    // CLI11 keeps names without their dashes, so they are put back here to compare with the
    // arguments as typed.
    std::vector<std::string> known;
    for (const CLI::Option* o : command.get_options()) {
        for (const std::string& name : o->get_lnames()) known.push_back("--" + name);
        for (const std::string& name : o->get_snames()) known.push_back("-" + name);
    }
    // Starts at 1 because args[0] is the command's own name. Words without a dash are skipped, as
    // they are positionals or values of options.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with('-') || arg == "-" || arg == "--") continue;
        // Cuts off an attached value, so "--frames=10" is looked up as "--frames". Without an '='
        // find gives npos and substr keeps the whole argument.
        const std::string name = arg.substr(0, arg.find('='));
        if (std::find(known.begin(), known.end(), name) != known.end()) continue;
        // A negative number is a value, not an option (the option's own check reports it).
        if (name.size() > 1 &&
            (std::isdigit(static_cast<unsigned char>(name[1])) || name[1] == '.'))
            continue;
        // Views into the strings of `known`, which must stay unchanged until didYouMean has
        // returned.
        const std::vector<std::string_view> names(known.begin(), known.end());
        return fmt::format("{}: unknown option '{}'{}", command.get_name(), name,
                           didYouMean(name, names));
    }
    return std::nullopt;
}

constexpr const char* kContentHelp =
    "The content folder (default: ./content when there is one, else the demo content)";

// A command of the program: its part of the command line, and what runs it once the
// command line is parsed into its options.
struct Command {
    CLI::App* line;
    std::function<int(std::ostream& out, std::ostream& err)> run;
};

// The CONTENT a command reads: the folder named, or with none (or an empty name) the one
// chooseContent finds.
void addContent(CLI::App& command, std::filesystem::path& folder) {
    command.add_option("CONTENT", folder, kContentHelp);
}
ContentChoice chosenContent(const std::filesystem::path& named) {
    return chooseContent(named.empty() ? std::nullopt
                                       : std::optional<std::filesystem::path>(named));
}

// What the run command's line gives that its options hold in another form.
struct RunLine {
    RunOptions options;
    bool noScript = false;
    double every = 1.0;  // seconds between the pictures of a series
};

// The run's options for pictures of the screen. Each value passed its option's check
// before it is read.
void addPictureOptions(CLI::App& command, RunOptions& run, double& every) {
    command
        .add_option_function<std::vector<std::string>>(
            "--snapshot",
            [&run](const std::vector<std::string>& texts) {
                std::string checked;
                for (const std::string& text : texts)
                    run.snapshots.push_back(*parseSnapshot(text, checked));
            },
            "Write what the screen shows at T seconds of running time (the first frame at or "
            "after T) to FILE.png; may be repeated")
        ->check(parsedBy(parseSnapshot, "T=FILE.png"));
    auto* series =
        command
            .add_option_function<std::string>(
                "--snapshots",
                [&run](const std::string& folder) { run.series = SnapshotSeries{folder}; },
                "Write what the screen shows every --every seconds of running time, from the "
                "first frame, to DIR/frame-NNNNNN.png, and at the end DIR/contact-sheet.png "
                "with them all")
            ->check(parsedBy(checkSeriesFolder, "DIR"));
    command.add_option("--every", every, "Seconds between --snapshots pictures (default: 1)")
        ->check(seconds<double>(kSeriesInterval))
        ->needs(series);
    command
        .add_option_function<std::string>(
            "--screen",
            [&run](const std::string& text) {
                std::string checked;
                run.screen = parseScreen(text, checked);
            },
            "The screen's size in pixels (default: 1080x1920)")
        ->check(parsedBy(parseScreen, "WxH"));
}

// Fills in what the run's line leaves to be chosen once it is read: the content folder,
// the series' interval and, for a headless run, the script it replays unasked, the
// content's demo visit.
void completeRun(RunLine& line, bool demoVisitByDefault) {
    RunOptions& run = line.options;
    const ContentChoice chosen = chosenContent(run.content);
    run.content = chosen.folder;
    run.contentNote = chosen.note;
    if (run.series) run.series->every = line.every;
    std::error_code ec;
    if (demoVisitByDefault && !run.script && !line.noScript &&
        std::filesystem::is_regular_file(defaultScript(run.content), ec)) {
        run.script = defaultScript(run.content);
        run.scriptByDefault = true;
    }
}

// The options a run and a play share; `scriptHelp` says what --script does there.
// Gives the --script option.
CLI::Option* addRunOptions(CLI::App& command, RunLine& line, const std::string& scriptHelp) {
    RunOptions& run = line.options;
    addContent(command, run.content);
    command
        .add_option("--frames", run.frames,
                    fmt::format("Run at most N frames (default: {} unless --seconds is given)",
                                kDefaultRunFrames))
        ->check(frameCount());
    command.add_option("--seconds", run.seconds, "Run at most S seconds of running time")
        ->check(seconds<double>(kZeroOrMore));
    command
        .add_option("--frame-time", run.frameTime,
                    "Seconds per frame (default: 1 / target frame rate)")
        ->check(seconds<float>(kMoreThanZero));
    command
        .add_option(
            "--data-dir", run.dataDir,
            "Keep the settings store in DIR, from run to run (default: a fresh store in memory)")
        ->check(folderOrNew());
    auto* script = command.add_option("--script", run.script, scriptHelp);
    command.add_flag("--no-script", line.noScript, "Replay no input script")->excludes(script);
    command.add_option("--watch", run.watches,
                       "Print EXPR whenever it changes (PATH.property, PATH:Component.field, "
                       "location.status, draws.instanced, draws.lines, draws.debugLines or "
                       "draws.instance(CALL,INDEX))");
    command.add_flag("--precise", run.precise,
                     "Print every watched number in shortest round-trip form");
    auto* logOnly = command.add_flag("--log-only", run.logOnly,
                                     "Print only the developer log, as the app wrote it");
    command.add_flag("--json", run.json, "Print one JSON object a line, for tools")
        ->excludes(logOnly);
    command
        .add_option_function<std::string>(
            "--device",
            [&run](const std::string& text) {
                for (const auto& [name, kind] : kDeviceNames)
                    if (text == name) run.device = kind;
                run.deviceByDefault = false;
            },
            "The device the app runs on: handheld (the default), desktop, console or unknown")
        ->check(deviceKind())
        ->type_name("KIND");
    command
        .add_option("--camera", run.camera,
                    "Find the image targets in this camera's pictures: a video, an image "
                    "sequence (frames/%04d.png), a picture or a device number; one picture a "
                    "frame while the AR camera runs")
        ->type_name("SRC");
    addPictureOptions(command, line.options, line.every);
    command
        .add_option("--audio-out", run.audioOut,
                    "Write what the run's sound sources play, mixed, to FILE.wav (48000 Hz, "
                    "16-bit stereo)")
        ->type_name("FILE.wav");
    return script;
}

Command addRunCommand(CLI::App& program) {
    auto line = std::make_shared<RunLine>();
    auto* command =
        program.add_subcommand("run", "Run a content folder's build from index 0, headless");
    addRunOptions(
        *command, *line,
        "Replay this input script (default: CONTENT/scripts/demo-visit.txt when there is one)");
    command->footer(
        "A run prints each frame's log lines (with the object and component that wrote them),\n"
        "errors, scene events, script events and watched values, and ends with a summary.\n"
        "Exit status: 0; 1 when a script event was skipped or a fault was logged; 2 for usage.");

    return {command, [line](std::ostream& out, std::ostream& err) {
                completeRun(*line, true);
                return runCommand(line->options, out, err);
            }};
}

// What the play command's line gives beyond a run's.
struct PlayLine {
    RunLine run;
    PlayOptions play;
};

Command addPlayCommand(CLI::App& program) {
    auto line = std::make_shared<PlayLine>();
    PlayOptions& play = line->play;
    auto* command = program.add_subcommand(
        "play", "Play a content folder's build in a window, with the mouse, keys and touches");
    auto* script =
        addRunOptions(*command, line->run, "Play this input script in the window (default: none)");
    command
        ->add_option("--record", play.record,
                     "Write the visit to FILE as an input script that `run --script` replays")
        ->excludes(script);
    command
        ->add_option("--window-scale", play.windowScale,
                     "Window pixels for each screen pixel (default: 0.5, less when the desktop "
                     "is smaller)")
        ->check(CLI::Range(0.05f, 4.0f));
    command->add_flag("--fullscreen", play.fullscreen,
                      "Fill the desktop, the screen scaled to fit");
    command->footer(
        "Keys and gestures: docs/input-and-ui.md, \"Playing in a window\". Prints what a run\n"
        "prints. Exit status as run; 2 when no window can open (no display).");
    return {command, [line](std::ostream& out, std::ostream& err) {
                completeRun(line->run, false);
                line->play.run = line->run.options;
                return playCommand(line->play, out, err);
            }};
}

Command addCheckCommand(CLI::App& program) {
    auto check = std::make_shared<CheckOptions>();
    auto* command = program.add_subcommand(
        "check", "Check a content folder: every scene and asset, with file and line of each fault");
    addContent(*command, check->content);
    command->add_flag("--json", check->json,
                      "Print one JSON object a line: each fault, then a summary");
    return {command, [check](std::ostream& out, std::ostream& err) {
                const ContentChoice chosen = chosenContent(check->content);
                check->content = chosen.folder;
                check->contentNote = chosen.note;
                return checkCommand(*check, out, err);
            }};
}

Command addTreeCommand(CLI::App& program) {
    auto tree = std::make_shared<TreeOptions>();
    auto* command = program.add_subcommand(
        "tree",
        "Print the objects of the open scenes: paths, active flags, components, "
        "screen rectangles");
    addContent(*command, tree->content);
    command->add_option("--scene", tree->scene, "Only this scene; without --at, once it is loaded");
    command
        ->add_option("--at", tree->at, "After S seconds of running time (default: the first frame)")
        ->check(seconds<double>(kZeroOrMore));
    return {command, [tree](std::ostream& out, std::ostream& err) {
                tree->content = chosenContent(tree->content).folder;
                return treeCommand(*tree, out, err);
            }};
}

Command addTrackCommand(CLI::App& program) {
    auto track = std::make_shared<TrackOptions>();
    auto* command = program.add_subcommand(
        "track",
        "Find printed pages in camera pictures and print where each is, picture by "
        "picture");
    // One picture for each --target: the pictures to track follow the last one.
    command->add_option("--target", track->targets, "A picture of a printed page to find")
        ->required()
        ->allow_extra_args(false)
        ->type_name("PICTURE");
    command
        ->add_option("frames", track->frames,
                     "Camera pictures: picture files, videos or image sequences (frames/%04d.png)")
        ->required()
        ->type_name("FRAMES");
    command->add_flag("--json", track->json, "Print one JSON object a line, for tools");
    command->footer(
        "Prints, for each picture and target: the picture's number, the target, its status\n"
        "(Tracked, Extended, NotTracked), the target's corners (0,0) (w,0) (w,h) (0,h) in the\n"
        "picture's pixels while found, and the inlier count.\n"
        "Exit status: 0; 1 when a target or a source cannot be read; 2 for usage.");
    return {command, [track](std::ostream& out, std::ostream& err) {
                return trackCommand(*track, out, err);
            }};
}

// A command the program does not have, or an option its command does not have, with the
// nearest one it has; nothing when every name given is known. CLI11 would take an unknown
// command for the start of another and an unknown option for a value.
std::optional<std::string> unknownName(const CLI::App& program,
                                       const std::vector<std::string>& args) {
    if (args.empty() || args.front().starts_with('-')) return std::nullopt;
    std::vector<std::string_view> names;
    const CLI::App* command = nullptr;
    for (const CLI::App* s : program.get_subcommands([](const CLI::App*) { return true; })) {
        names.push_back(s->get_name());
        if (s->get_name() == args.front()) command = s;
    }
    if (!command)
        return fmt::format("unknown command '{}'{}", args.front(), didYouMean(args.front(), names));
    return unknownOption(*command, args);
}

}  // namespace

int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App program(
        "arlessons: runs the AR lessons app headless and replays sessions, or plays it in a window",
        "arlessons");
    program.set_version_flag("--version", "arlessons " ARL_VERSION);
    program.require_subcommand(1);
    const Command commands[] = {addRunCommand(program), addPlayCommand(program),
                                addCheckCommand(program), addTreeCommand(program),
                                addTrackCommand(program)};

    if (auto unknown = unknownName(program, args)) return usageError(err, *unknown);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        program.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The program's help shows the help of the subcommand asked about.
        out << program.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << program.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << "arlessons " ARL_VERSION "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        return usageError(err, e.what());
    }
    for (const Command& command : commands)
        if (command.line->parsed()) return command.run(out, err);
    return kUsageError;
}

}  // namespace arl::cli
