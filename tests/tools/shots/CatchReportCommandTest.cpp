/*
 * Calls the catch report command directly, with argument lists and string streams in place of a
 * process, and checks its status and what it wrote. Each test gets a fresh folder holding two
 * small game logs, one with a show line and one without. The cases combine those paths with
 * options, a missing path and the folder itself, so good and bad input go through the same checks.
 */
#include "tools/shots/CatchReportCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class CatchReportCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, since mkdtemp replaces the six X in place; the paths below can only be
        // built after that call.
        char name[] = BUILD_DIR "/catch-report-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        match = folder + "/match.rcg";
        // The temporary stream closes at the end of the statement, so the log is complete on disk
        // before the command opens it.
        std::ofstream(match) << "ULG6\n(team 1 Ours Theirs 0 0)\n(playmode 1 play_on)\n"
                                "(show 1 ((b) 0 0 0 0) ((l 1) 0 0x9 -48 0 0 0 0 0) ((r 1) 0 0x9 48 0 0 0 180 0))\n";
        empty = folder + "/empty.rcg";
        std::ofstream(empty) << "ULG6\n(playmode 1 play_on)\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string match;
    std::string empty;
};

TEST_F(CatchReportCommandTest, ReportsTheChosenSidesOrNamesWhatIsWrong)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> args;
        int status;
        // Found on the standard output (status 0), else on the error output.
        std::vector<std::string> shown;
        // Plain substrings that must be absent: with --side l the word "right" may appear nowhere
        // in the report.
        std::vector<std::string> notShown;
    };
    const std::string missing = folder + "/none.rcg";
    const Case cases[] = {
        {"both sides by default", {match}, 0, {"left (Ours): chances 0", "right (Theirs): chances 0"}, {}},
        {"the left side", {"--side", "l", match}, 0, {"left (Ours)"}, {"right"}},
        {"the right side, after the log", {match, "--side", "r"}, 0, {"right (Theirs)"}, {"left"}},
        {"an unknown option", {"--sides", "l", match}, 2, {"unknown option '--sides'", "Usage"}, {}},
        {"a bad side", {"--side", "x", match}, 2, {"bad value 'x' for --side"}, {}},
        {"a side missing", {match, "--side"}, 2, {"--side needs a value"}, {}},
        {"no log", {}, 2, {"no game log given"}, {}},
        {"two logs", {match, empty}, 2, {"unexpected argument '" + empty + "'"}, {}},
        {"a log that is not there", {missing}, 2, {"cannot open the game log '" + missing + "'"}, {}},
        {"a log without a show", {empty}, 2, {"'" + empty + "': no readable show line"}, {}},
        {"a folder for a log", {folder}, 2, {"cannot read the game log '" + folder + "'"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(CatchReportCommand::run(c.args, out, err), c.status);
        // Status 0 is checked against the report, status 2 against the error output.
        const std::string text = c.status == 0 ? out.str() : err.str();
        for (const std::string& part : c.shown)
            EXPECT_NE(text.find(part), std::string::npos) << text;
        for (const std::string& part : c.notShown)
            EXPECT_EQ(text.find(part), std::string::npos) << text;
        if (c.status != 0)
        {
            // A failed call must leave the report stream empty, even when a valid log came before
            // the bad argument.
            EXPECT_EQ(out.str(), "");
        }
    }
}

} // namespace
