#include "cli/run_printer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/time.h"
#include "support/engine_fixture.h"

namespace arl::testing {
namespace {

using cli::RunPrinter;

// A line ahead belongs to the frame about to run: the next frame's number, and the time
// that frame ends at in scaled seconds.
TEST_F(EngineTest, ALineAheadHasTheNextFramesNumberAndScaledTime) {
    std::ostringstream out;
    RunPrinter printer(out, RunPrinter::Style::Columns);
    printer.attach(engine);
    frames(2, 0.5f);
    engine.timeSettings().timeScale = 0.5f;
    printer.print("scene", "now");
    printer.printAhead(0.5f, "script", "ahead");
    EXPECT_EQ(out.str(),
              "     2     1.000 scene  now\n"
              "     3     1.250 script ahead\n");
}

// Once the run is over nothing more is printed, in any style.
TEST_F(EngineTest, AClosedPrinterPrintsNothingInAnyStyle) {
    for (const auto style :
         {RunPrinter::Style::Columns, RunPrinter::Style::JsonLines, RunPrinter::Style::LogOnly}) {
        std::ostringstream out;
        RunPrinter printer(out, style);
        printer.attach(engine);
        printer.printLog("log", "plain", "Loader: plain", RunPrinter::Json::object());
        EXPECT_FALSE(out.str().empty()) << static_cast<int>(style);
        out.str("");
        printer.close();
        printer.printLog("log", "plain", "Loader: plain", RunPrinter::Json::object());
        printer.print("scene", "unloaded");
        EXPECT_EQ(out.str(), "") << static_cast<int>(style);
    }
}

}  // namespace
}  // namespace arl::testing
