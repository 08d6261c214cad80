/*
 * Checks how a log file is opened on a real file system and what ends up on disk. Each test works
 * in its own temporary folder, which the fixture creates and removes again, and drives the time
 * prefix through a timer it sets by hand. The cases cover a plain file, a symbolic link, a FIFO
 * and a missing folder. A refused path must leave the log invalid but still usable as a stream,
 * with the reason on standard error.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/VirtualTimer.h"
#include "foundation/LogFile.h"

namespace
{

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class LogFileSafetyTest : public testing::Test
{
protected:
    LogFileSafetyTest()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable array, not a literal.
        // The result points into this local array and is copied into folder before the array goes
        // away.
        char pattern[] = "/tmp/logfile-test-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~LogFileSafetyTest() override { std::filesystem::remove_all(folder); }

    std::string folder;
    // Logs keep using this timer. It outlives them, because locals of a test body are destroyed
    // before the fixture.
    VirtualTimer timer;
};

TEST_F(LogFileSafetyTest, WritesPrefixedLinesIntoAFreshFile)
{
    const std::string path = folder + "/Zelvan7.log";
    writeText(path, "old contents that must go\n");
    {
        LogFile log(path, &timer);
        ASSERT_TRUE(log.isOutValid());
        EXPECT_EQ(log.getFileName(), path);
        timer.setCurMS(42);
        log << "RecStr: " << "(see 1)" << std::endl;
        timer.setCurMS(7);
        log << "End of cycle." << std::endl;
        // Every line is on disk once it ends, before the stream is closed.
        EXPECT_EQ(readText(path), "  0042. RecStr: (see 1)\n  0007. End of cycle.\n");
    }
    EXPECT_EQ(readText(path), "  0042. RecStr: (see 1)\n  0007. End of cycle.\n");
}

// A line of 20000 characters must come out unsplit and with a single prefix.
TEST_F(LogFileSafetyTest, LongLinesAreWrittenWhole)
{
    const std::string path = folder + "/long.log";
    const std::string longText(20000, 'x');
    {
        LogFile log(path, &timer);
        log << longText << std::endl;
        log << "tail" << std::endl;
    }
    EXPECT_EQ(readText(path), "  0000. " + longText + "\n  0000. tail\n");
}

// An ordinary truncating open would follow the link and empty the file behind it. The target's
// text is therefore compared after the log has been written to and closed.
TEST_F(LogFileSafetyTest, RefusesASymbolicLinkAndLeavesItsTargetAlone)
{
    const std::string target = folder + "/precious.txt";
    writeText(target, "keep me\n");
    const std::string link = folder + "/Zelvan1.log";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    testing::internal::CaptureStderr();
    {
        LogFile log(link, &timer);
        EXPECT_FALSE(log.isOutValid());
        log << "must go nowhere" << std::endl;
    }
    // Ends the capture; it has to come before the checks so that their own messages are not
    // swallowed.
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Cannot open log file \"" + link + "\""), std::string::npos) << errors;
    EXPECT_EQ(readText(target), "keep me\n");
}

// Opening a FIFO for writing normally blocks until a reader appears, and there is none here. The
// time limit catches a slow refusal; an open that waits without end would hang the test instead.
TEST_F(LogFileSafetyTest, RefusesAFifoWithoutWaitingForAReader)
{
    const std::string fifo = folder + "/Zelvan1.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    LogFile log(fifo, &timer);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(log.isOutValid());
    EXPECT_NE(errors.find("Cannot open log file"), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(LogFileSafetyTest, MissingFolderIsReportedAndWritesNothing)
{
    testing::internal::CaptureStderr();
    LogFile log(folder + "/no/such/folder/Zelvan1.log", &timer);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(log.isOutValid());
    // This is the system's own text for a missing path, so the message must carry the reason and
    // not just the file name.
    EXPECT_NE(errors.find("No such file or directory"), std::string::npos) << errors;
}

} // namespace
