/*
 * Defines the arlessons command line with CLI11 and turns what was typed into a RunOptions,
 * CheckOptions or TreeOptions for the matching command. Options are bound to locals of runProgram,
 * so CLI11 fills those in while it parses. Before parsing, a scan of the raw arguments catches a
 * misspelt command or option and suggests the nearest one. After parsing, values are copied into
 * the options struct, many of them only if the option was given, so that the command can tell a
 * default from a choice. The validators look at text only; the conversion to a value happens
 * separately.
 */
#include "cli/app_cli.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/check_command.h"
#include "cli/content_dir.h"
#include "cli/run_command.h"
#include "cli/snapshots.h"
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

// Seconds: 0 or more, or with `positive` more than 0.
CLI::Validator seconds(bool positive) {
    return CLI::Validator(
        [positive](std::string& text) -> std::string {
            // from_chars also reads "inf" and "nan" as doubles, which is why the value must pass
            // isfinite as well as the range check. Exponents are allowed: "1e3" is 1000 seconds.
            double s = -1.0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
            const bool number = ec == std::errc() && end == text.data() + text.size();
            if (number && std::isfinite(s) && (positive ? s > 0.0 : s >= 0.0)) return {};
            return fmt::format("expected seconds, {}; found '{}'",
                               positive ? "more than 0" : "0 or more", text);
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

}  // namespace

// Everything bound to an option below has to live until program.parse has run, since CLI11 holds
// references to it. That is why the variables of all three commands are declared up front,
// whichever command is asked for.
int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App program("arlessons: runs the AR lessons app headless and replays sessions",
                     "arlessons");
    program.set_version_flag("--version", "arlessons " ARL_VERSION);
    // Exactly one command is needed: with none, parse throws and the caller gets the usage error.
    program.require_subcommand(1);

    // Flags and watches are bound straight to fields of `run`. Values for which "not given"
    // matters go through the locals below and are copied after the parse.
    RunOptions run;
    std::string runContent, dataDir, script;
    bool noScript = false;
    int frames = 0;
    double runSeconds = 0.0;
    float frameTime = 0.0f;
    auto* runCmd =
        program.add_subcommand("run", "Run a content folder's build from index 0, headless");
    runCmd->add_option("CONTENT", runContent, kContentHelp);
    // The option pointer is kept so that the code after the parse can tell `--frames 0` from no
    // --frames at all; both leave `frames` at 0.
    auto* framesOpt = runCmd
                          ->add_option("--frames", frames,
                                       fmt::format("Run at most N frames (default: {} unless "
                                                   "--seconds is given)",
                                                   kDefaultRunFrames))
                          ->check(frameCount());
    auto* secondsOpt =
        runCmd->add_option("--seconds", runSeconds, "Run at most S seconds of running time")
            ->check(seconds(false));
    auto* frameTimeOpt = runCmd
                             ->add_option("--frame-time", frameTime,
                                          "Seconds per frame (default: 1 / target frame rate)")
                             ->check(seconds(true));
    auto* dataDirOpt = runCmd->add_option(
        "--data-dir", dataDir,
        "Keep the settings store in DIR, from run to run (default: a fresh store in memory)");
    auto* scriptOpt = runCmd->add_option(
        "--script", script,
        "Replay this input script (default: CONTENT/scripts/demo-visit.txt when there is one)");
    // Exclusion works in both directions in CLI11, so giving both --script and --no-script is a
    // usage error in either order.
    runCmd->add_flag("--no-script", noScript, "Replay no input script")->excludes(scriptOpt);
    runCmd->add_option("--watch", run.watches,
                       "Print EXPR whenever it changes (PATH.property, PATH:Component.field, "
                       "location.status, draws.instanced, draws.lines, draws.debugLines or "
                       "draws.instance(CALL,INDEX))");
    runCmd->add_flag("--precise", run.precise,
                     "Print every watched number in shortest round-trip form");
    auto* logOnlyOpt = runCmd->add_flag("--log-only", run.logOnly,
                                        "Print only the developer log, as the app wrote it");
    runCmd->add_flag("--json", run.json, "Print one JSON object a line, for tools")
        ->excludes(logOnlyOpt);
    // The check runs before this callback, so the loop finds a match for each text that gets here.
    // Clearing deviceByDefault records that the kind was named, even when it is the default,
    // handheld.
    runCmd
        ->add_option_function<std::string>(
            "--device",
            [&run](const std::string& text) {
                for (const auto& [name, kind] : kDeviceNames)
                    if (text == name) run.device = kind;
                run.deviceByDefault = false;
            },
            "The device the app runs on: handheld (the default), desktop, console or unknown")
        ->check(deviceKind())
        ->type_name("KIND");
    // Repeated --snapshot options collect here as text, each one checked by parseSnapshot; they
    // become values only after the parse.
    std::vector<std::string> snapshots;
    runCmd
        ->add_option("--snapshot", snapshots,
                     "Write what the screen shows at T seconds of running time (the first "
                     "frame at or after T) to FILE.png; may be repeated")
        ->check(parsedBy(parseSnapshot, "T=FILE.png"));
    std::string seriesFolder;
    // The interval used when --snapshots is given without --every. The reverse, --every alone, is
    // refused by needs() below.
    double every = 1.0;
    auto* seriesOpt =
        runCmd
            ->add_option("--snapshots", seriesFolder,
                         "Write what the screen shows every --every seconds of running time, "
                         "from the first frame, to DIR/frame-NNNNNN.png, and at the end "
                         "DIR/contact-sheet.png with them all")
            ->check(parsedBy(checkSeriesFolder, "DIR"));
    runCmd->add_option("--every", every, "Seconds between --snapshots pictures (default: 1)")
        ->check(seconds(true))
        ->needs(seriesOpt);
    std::string screen;
    auto* screenOpt =
        runCmd->add_option("--screen", screen, "The screen's size in pixels (default: 1080x1920)")
            ->check(parsedBy(parseScreen, "WxH"));
    runCmd->footer(
        "A run prints each frame's log lines (with the object and component that wrote them),\n"
        "errors, scene events, script events and watched values, and ends with a summary.\n"
        "Exit status: 0; 1 when a script event was skipped or a fault was logged; 2 for usage.");

    CheckOptions check;
    std::string checkContent;
    auto* checkCmd = program.add_subcommand(
        "check", "Check a content folder: every scene and asset, with file and line of each fault");
    checkCmd->add_option("CONTENT", checkContent, kContentHelp);
    checkCmd->add_flag("--json", check.json,
                       "Print one JSON object a line: each fault, then a summary");

    TreeOptions tree;
    std::string treeContent, treeScene;
    double treeAt = 0.0;
    auto* treeCmd = program.add_subcommand(
        "tree",
        "Print the objects of the open scenes: paths, active flags, components, "
        "screen rectangles");
    treeCmd->add_option("CONTENT", treeContent, kContentHelp);
    auto* sceneOpt = treeCmd->add_option("--scene", treeScene,
                                         "Only this scene; without --at, once it is loaded");
    auto* atOpt = treeCmd
                      ->add_option("--at", treeAt,
                                   "After S seconds of running time (default: the first frame)")
                      ->check(seconds(false));

    // Done before CLI11 parses, so that the message can name the nearest command or option. With
    // no arguments, or a first one such as --help or --version, the scan is skipped and CLI11
    // decides.
    if (!args.empty() && !args.front().starts_with('-')) {
        // With a filter, get_subcommands returns the registered commands; without one it would
        // return only those already parsed, which is none at this point.
        const auto subs = program.get_subcommands([](const CLI::App*) { return true; });
        std::vector<std::string_view> names;
        const CLI::App* command = nullptr;
        for (const CLI::App* s : subs) {
            names.push_back(s->get_name());
            if (s->get_name() == args.front()) command = s;
        }
        if (!command)
            return usageError(err, fmt::format("unknown command '{}'{}", args.front(),
                                               didYouMean(args.front(), names)));
        if (auto unknown = unknownOption(*command, args)) return usageError(err, *unknown);
    }
    // CLI11's vector overload takes the arguments last first and consumes them from the back: `run
    // --frames 5` goes in as "5", "--frames", "run".
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // The help and version exceptions derive from ParseError, so their handlers must stay above
    // it; otherwise asking for help would end as a usage error with status 2.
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

    // An argument that was not given leaves its string empty, which is passed on as nullopt so
    // that chooseContent picks the folder.
    auto content = [](const std::string& given) {
        return chooseContent(given.empty() ? std::nullopt
                                           : std::optional<std::filesystem::path>(given));
    };
    if (runCmd->parsed()) {
        const ContentChoice chosen = content(runContent);
        run.content = chosen.folder;
        run.contentNote = chosen.note;
        // An option converts to true only if it was on the command line; otherwise the field keeps
        // what RunOptions starts with.
        if (*framesOpt) run.frames = frames;
        if (*secondsOpt) run.seconds = runSeconds;
        if (*frameTimeOpt) run.frameTime = frameTime;
        if (*dataDirOpt) run.dataDir = dataDir;
        std::string checked;  // every value passed its option's check
        // The validator threw its parsed value away, so the text is parsed again. Dereferencing
        // the result relies on parseSnapshot being the option's check too.
        for (const std::string& text : snapshots)
            run.snapshots.push_back(*parseSnapshot(text, checked));
        if (*seriesOpt) run.series = SnapshotSeries{seriesFolder, every};
        if (*screenOpt) run.screen = parseScreen(screen, checked);
        // A script named by the user is passed on as it stands, without looking for the file. The
        // content's own script is used only if it exists, and is marked as chosen by default. This
        // needs run.content, set above. The error_code overload makes a path that can't be
        // examined count as no script instead of throwing.
        if (*scriptOpt) {
            run.script = script;
        } else if (!noScript) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(defaultScript(run.content), ec)) {
                run.script = defaultScript(run.content);
                run.scriptByDefault = true;
            }
        }
        return runCommand(run, out, err);
    }
    if (checkCmd->parsed()) {
        const ContentChoice chosen = content(checkContent);
        check.content = chosen.folder;
        check.contentNote = chosen.note;
        return checkCommand(check, out, err);
    }
    if (treeCmd->parsed()) {
        tree.content = content(treeContent).folder;
        if (*sceneOpt) tree.scene = treeScene;
        if (*atOpt) tree.at = treeAt;
        return treeCommand(tree, out, err);
    }
    // parse throws unless one of the three commands was given, so one of the branches above has
    // returned by now; this only gives the function a value on every path.
    return kUsageError;
}

}  // namespace arl::cli
