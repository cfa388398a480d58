#include "cli/app_cli.h"

#include <CLI/CLI.hpp>

#include "cli/check_command.h"
#include "cli/content_dir.h"
#include "cli/run_command.h"

namespace arl::cli {

namespace {
constexpr int kUsageError = 2;
}

int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App program("arlessons: runs the AR lessons app headless and replays sessions",
                     "arlessons");
    program.set_version_flag("--version", ARL_VERSION);
    program.require_subcommand(1);

    RunOptions run;
    int frames = 0;
    double seconds = 0.0;
    float frameTime = 0.0f;
    std::string dataDir, script;
    bool noScript = false;
    run.content = defaultContentDir();
    auto* runCmd =
        program.add_subcommand("run", "Run a content folder's build from index 0, headless");
    runCmd->add_option("CONTENT", run.content, "The content folder (default: the demo content)");
    auto* framesOpt = runCmd->add_option("--frames", frames, "Run at most N frames")
                          ->check(CLI::NonNegativeNumber);
    auto* secondsOpt =
        runCmd->add_option("--seconds", seconds, "Run at most S seconds of running time")
            ->check(CLI::NonNegativeNumber);
    auto* frameTimeOpt = runCmd
                             ->add_option("--frame-time", frameTime,
                                          "Seconds per frame (default: 1 / target frame rate)")
                             ->check(CLI::PositiveNumber);
    auto* dataDirOpt = runCmd->add_option("--data-dir", dataDir, "Folder of the settings store");
    auto* scriptOpt =
        runCmd->add_option("--script", script, "Replay this input script (docs/input-scripts.md)");
    runCmd->add_flag("--no-script", noScript, "Replay no input script")->excludes(scriptOpt);
    // By default a run replays the content's demo visit, when the content has one.
    runCmd->add_option("--watch", run.watches,
                       "Print EXPR whenever it changes (PATH.property or PATH:Component.field)");
    runCmd->add_flag("--log-only", run.logOnly,
                     "Print only the developer log, as the app wrote it");

    CheckOptions check;
    check.content = defaultContentDir();
    auto* checkCmd = program.add_subcommand(
        "check", "Check a content folder: every scene and asset, with file and line of each fault");
    checkCmd->add_option("CONTENT", check.content,
                         "The content folder (default: the demo content)");

    const auto known = program.get_subcommands(
        [&](const CLI::App* sub) { return !args.empty() && sub->check_name(args.front()); });
    if (!args.empty() && !args.front().starts_with('-') && known.empty()) {
        err << "arlessons: unknown command '" << args.front() << "'\n"
            << "Run 'arlessons --help' for usage.\n";
        return kUsageError;
    }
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
        out << ARL_VERSION << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "arlessons: " << e.what() << "\n"
            << "Run 'arlessons --help' for usage.\n";
        return kUsageError;
    }

    if (runCmd->parsed()) {
        if (*framesOpt) run.frames = frames;
        if (*secondsOpt) run.seconds = seconds;
        if (*frameTimeOpt) run.frameTime = frameTime;
        if (*dataDirOpt) run.dataDir = dataDir;
        if (*scriptOpt) {
            run.script = script;
        } else if (!noScript) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(defaultScript(run.content), ec))
                run.script = defaultScript(run.content);
        }
        return runCommand(run, out, err);
    }
    if (checkCmd->parsed()) return checkCommand(check, out, err);
    return kUsageError;
}

}  // namespace arl::cli
