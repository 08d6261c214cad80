/*
 * Builds match folders on disk, loads them and checks the verdict on each: left out as unfinished,
 * read with a named fault, or whole. A table row gives the logs and marker files to write and what
 * loading must report. The rows get folders of their own under one temporary directory, which is
 * removed at the end. A fault does not by itself make a match less than whole: the rows with a
 * damaged or absent game log still expect whole.
 */
#include "tools/shootout/ShootOutFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

const char* const WHOLE_TEXT_LOG = "0,0\t(referee kick_off_l)\n"
                                   "200,0\t(referee penalty_onfield_l)\n"
                                   "200,0\t(referee penalty_setup_l)\n"
                                   "281,0\t(referee penalty_miss_l)\n"
                                   "292,0\t(referee penalty_setup_r)\n"
                                   "390,0\t(referee penalty_score_r)\n"
                                   "390,0\t(referee penalty_winner_r)\n"
                                   "390,0\t(referee time_over)\n";
const char* const GAME_LOG = "ULG6\n(team 390 A B 0 0 0 1 1 0)\n";

// A match folder NAME in `parent` with the given logs (null: no such file); `runner` lays
// it out as the shoot-outs' runner does (NAME.txt beside it), `complete` marks it as ended
// normally.
void makeMatch(const fs::path& parent, const std::string& name, const char* textLog, const char* gameLog, bool runner,
               bool complete)
{
    const fs::path folder = parent / name;
    fs::create_directories(folder);
    // Null and empty differ here: null writes no file, while an empty string creates a file of
    // zero length. The rows for a missing and an empty text log depend on it and expect different
    // faults.
    if (textLog != nullptr)
        std::ofstream(folder / "match.rcl") << textLog;
    if (gameLog != nullptr)
        std::ofstream(folder / "match.rcg") << gameLog;
    if (runner)
        std::ofstream(parent / (name + ".txt")) << "Match output\n";
    if (complete)
        std::ofstream(folder / "complete");
}

TEST(ShootOutFolder, LeavesOutUnfinishedRunsAndNamesWhatCannotBeRead)
{
    char temp[] = "/tmp/shootout-folder-XXXXXX";
    ASSERT_NE(mkdtemp(temp), nullptr);
    const fs::path root(temp);
    // Ends after the penalty_miss_l line, hence the expected fault at cycle 281. The string must
    // outlive the rows, because one of them keeps its c_str().
    const std::string cut = std::string(WHOLE_TEXT_LOG).substr(0, std::string(WHOLE_TEXT_LOG).find("292,0"));
    struct Row
    {
        const char* name;
        const char* textLog;
        const char* gameLog;
        bool runner;
        bool complete;
        bool skipped;
        const char* fault; // empty: none
        bool whole;
    };
    const Row rows[] = {
        {"a finished run's match", WHOLE_TEXT_LOG, GAME_LOG, true, true, false, "", true},
        {"an interrupted run's match", "", nullptr, true, false, true, "", false},
        {"a match of play-match.sh alone", WHOLE_TEXT_LOG, GAME_LOG, false, false, false, "", true},
        {"a match of play-match.sh alone, its output beside it", WHOLE_TEXT_LOG, GAME_LOG, true, false, false, "", true},
        {"no text log", nullptr, GAME_LOG, false, false, false, "cannot read the text log", false},
        {"an empty text log", "", GAME_LOG, true, true, false, "match.rcl holds no line of a server's text log", false},
        {"a cut text log", cut.c_str(), GAME_LOG, true, true, false, "match.rcl ends at cycle 281 without time_over",
         false},
        {"a damaged team line", WHOLE_TEXT_LOG, "ULG6\n(team 390 A B 0 0 0 -1 1 0)\n", true, true, false,
         "match.rcg: the game log's team line is damaged (line 2: (team 390 A B 0 0 0 -1 1 0))", true},
        {"no game log", WHOLE_TEXT_LOG, nullptr, true, true, false, "cannot read the game log", true},
    };
    int number = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The shoot-outs' runner names its matches match-N; the match runner takes any name.
        const bool alone = std::string(row.name).find("play-match.sh alone") != std::string::npos;
        // The running number gives each row a fresh folder: match-1, match-2, single-3, single-4,
        // match-5 and so on.
        const std::string name = (alone ? "single-" : "match-") + std::to_string(++number);
        makeMatch(root, name, row.textLog, row.gameLog, row.runner, row.complete);
        // With a trailing slash std::filesystem gives an empty filename() for the path, so the
        // rows also hold loading to folders named that way.
        const ShootOutFolder folder = ShootOutFolder::load((root / name).string() + "/");
        EXPECT_EQ(!folder.skipped.empty(), row.skipped) << folder.skipped;
        // The row's fault and whole values are not compared for a folder left out.
        if (row.skipped)
            continue;
        if (*row.fault == '\0')
            EXPECT_TRUE(folder.faults.empty()) << testing::PrintToString(folder.faults);
        else
        {
            // ASSERT, because the next line reads faults[0]. The row's text need only occur within
            // the message.
            ASSERT_EQ(folder.faults.size(), 1u) << testing::PrintToString(folder.faults);
            EXPECT_NE(folder.faults[0].find(row.fault), std::string::npos) << folder.faults[0];
        }
        EXPECT_EQ(folder.whole(), row.whole);
    }
    fs::remove_all(root);
}

} // namespace
