/*
 * Checks the text a log stream produces and how streams are found by name. Output goes into string
 * streams, so whole lines can be compared with their time prefix, while a hand-set timer supplies
 * the milliseconds and cycle number. The registry tests follow a name through registration and
 * replacement, by reference and by handle. An unknown name leads to a null stream that swallows
 * output, so callers can write without checking first.
 */
#include "foundation/LogStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "foundation/Logger.h"
#include "foundation/LogFile.h"
#include "foundation/VirtualTimer.h"

namespace
{

// A log stream into a string, on a timer the test sets.
class LogStreamTest : public ::testing::Test
{
protected:
    VirtualTimer timer;
    std::ostringstream text;
    // Declared last because it holds the addresses of the two members above: it is built after
    // them and destroyed before them.
    LogStream log{&text, &timer};
};

// Four digits are the least width, not a limit: 7 becomes 0007, and 10000 is written whole.
TEST_F(LogStreamTest, LineStartsWithMillisecondsOfTheCycle)
{
    timer.setCurMS(7);
    log << "a" << 5 << std::endl;
    timer.setCurMS(42);
    log << std::string("b") << ' ' << 3u << std::endl;
    timer.setCurMS(10000);
    log << "late" << std::endl;
    EXPECT_EQ(text.str(), "  0007. a5\n  0042. b 3\n  10000. late\n");
}

// The prefix is written with the first value after std::endl, not by std::endl itself, so a second
// std::endl gives a bare empty line. A newline inside a text does not count as a line end, which
// is why "two" has no prefix.
TEST_F(LogStreamTest, OnlyEndOfLineStartsAPrefixedLine)
{
    timer.setCurMS(3);
    log << "x" << std::endl << std::endl;
    log << "one\ntwo" << std::flush << std::endl;
    log << std::endl;
    EXPECT_EQ(text.str(), "  0003. x\n\n  0003. one\ntwo\n\n");
}

TEST_F(LogStreamTest, ValuesUseTheStreamFormatting)
{
    log << 3.14159f << ' ' << -0.5f << ' ' << true << ' ' << false << ' ' << -12 << std::endl;
    EXPECT_EQ(text.str(), "  0000. 3.14 -0.50 1 0 -12\n");

    // Empties the buffer so that the next comparison sees only the second line.
    text.str("");
    log << std::scientific << 1.5f << std::fixed << std::hex << ' ' << 255 << std::dec << std::endl;
    EXPECT_EQ(text.str(), "  0000. 1.50e+00 ff\n");
}

// newCycle writes a line break, the number in brackets and another break, but does not mark the
// line as ended. As "before" was still open, "after" gets no prefix; a prefix returns only after
// std::endl. The number is read from the timer and not advanced, so both headings show 12.
TEST_F(LogStreamTest, CycleLineHoldsTheCycleNumber)
{
    timer.resetCycle(12);
    timer.setCurMS(5);
    log << "before";
    log.newCycle();
    log << "after" << std::endl;
    log.newCycle();
    EXPECT_EQ(text.str(), "  0005. before\n[0012]\nafter\n\n[0012]\n");
}

TEST(LogStreamWithoutTimerTest, ReadsZeroMillisecondsAndCycleZero)
{
    std::ostringstream text;
    LogStream log(&text, nullptr);
    log << "t" << std::endl;
    log.newCycle();
    EXPECT_EQ(text.str(), "  0000. t\n\n[0000]\n");
    EXPECT_TRUE(log.isOutValid());
}

// Both console streams are redirected into one buffer to prove that nothing leaks out.
TEST(LogNullTest, AcceptsEverythingAndWritesNothing)
{
    std::ostringstream captured;
    std::streambuf* savedOut = std::cout.rdbuf(captured.rdbuf());
    std::streambuf* savedErr = std::cerr.rdbuf(captured.rdbuf());
    LogNull null;
    null << "text" << 1 << 2.0f << true << std::endl << std::hex;
    null.newCycle();
    LogStream& unregistered = logger["NeverRegisteredLog"];
    unregistered << "text" << std::endl;
    unregistered.newCycle();
    // Must be restored before captured is destroyed and before the checks report anything. No
    // ASSERT may stand above this point, as its early return would skip the restore.
    std::cout.rdbuf(savedOut);
    std::cerr.rdbuf(savedErr);

    EXPECT_EQ(captured.str(), "");
    EXPECT_FALSE(null.isOutValid());
    EXPECT_FALSE(unregistered.isOutValid());
}

// A reference taken before a replacement keeps writing to the old stream, so the registry must not
// delete that stream when the name is given a new one. Names are case-sensitive: "mainlog" finds
// nothing and yields the registry's null stream.
TEST(LoggerTest, LaterRegistrationReplacesAndEarlierStreamStaysUsable)
{
    Logger::LogStreams registry;
    std::ostringstream first;
    std::ostringstream second;
    registry.add("MainLog", new LogStream(&first, nullptr));
    LogStream& held = registry["MainLog"];
    registry.add("MainLog", new LogStream(&second, nullptr));

    registry["MainLog"] << "new" << std::endl;
    held << "old" << std::endl;
    EXPECT_EQ(first.str(), "  0000. old\n");
    EXPECT_EQ(second.str(), "  0000. new\n");
    EXPECT_EQ(&registry["OfflineLog"], &registry.nullStream);
    EXPECT_EQ(&registry["mainlog"], &registry.nullStream);
}

TEST(LoggerTest, GlobalLoggerHandsOutRegisteredStreams)
{
    std::ostringstream text;
    // The stream stays registered after text is gone, so this name must not be written to outside
    // this test.
    logger.add("TestGlobalLog", new LogStream(&text, nullptr));
    Logger other;
    other["TestGlobalLog"] << "via another handle" << std::endl;
    EXPECT_EQ(text.str(), "  0000. via another handle\n");
    EXPECT_EQ(Logger::logStreams, other.logStreams);
}

// A handle is tied to the name, not to a stream. The early handle first means the null stream,
// then first, then second, without being fetched again. A plain reference from operator[] stays
// with the stream it was taken from.
TEST(LoggerTest, HandleFollowsTheStreamRegisteredUnderItsName)
{
    Logger::LogStreams registry;
    const LogHandle early = registry.handle("MainLog");
    EXPECT_EQ(&*early, &registry.nullStream);
    *early << "before any stream" << std::endl;

    std::ostringstream first;
    std::ostringstream second;
    registry.add("MainLog", new LogStream(&first, nullptr));
    *early << "first" << std::endl;
    const LogHandle late = registry.handle("MainLog");
    registry.add("MainLog", new LogStream(&second, nullptr));
    *early << "second" << std::endl;
    *late << "again" << std::endl;
    EXPECT_EQ(first.str(), "  0000. first\n");
    EXPECT_EQ(second.str(), "  0000. second\n  0000. again\n");
    EXPECT_EQ(&*early, &registry["MainLog"]);
    EXPECT_FALSE(registry.handle("mainlog")->isOutValid());
}

TEST(LoggerTest, GlobalLoggerKeepsHandlesOfItsStreams)
{
    const LogHandle kept = logger.handle("TestHandleLog");
    std::ostringstream text;
    logger.add("TestHandleLog", new LogStream(&text, nullptr));
    *kept << "through a handle taken before" << std::endl;
    EXPECT_EQ(text.str(), "  0000. through a handle taken before\n");
    Logger other;
    // Compares addresses: the ready-made handles must lead to the very stream that a lookup by
    // name gives, also from another Logger object.
    EXPECT_EQ(&*other.mainLog, &logger["MainLog"]);
    EXPECT_EQ(&*logger.offlineLog, &logger["OfflineLog"]);
    EXPECT_EQ(&*logger.drawLog, &logger["DrawLog"]);
}

TEST(LogFileTest, WritesLinesToAnEmptiedFile)
{
    char pattern[] = "/tmp/logfile-test-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    // The temporary stream is flushed and closed at the end of this statement, so the old text is
    // on disk before the log opens the file.
    std::ofstream(pattern) << "old content that must go\n";
    {
        VirtualTimer timer;
        timer.resetCycle(3);
        LogFile log(pattern, &timer);
        EXPECT_TRUE(log.isOutValid());
        EXPECT_EQ(log.getFileName(), pattern);
        // No line is open yet, so the text after this heading does get its prefix, unlike text
        // that follows a heading written in mid-line.
        log.newCycle();
        timer.setCurMS(9);
        log << "line" << std::endl;
    }
    std::ifstream in(pattern);
    std::stringstream content;
    content << in.rdbuf();
    std::remove(pattern);
    EXPECT_EQ(content.str(), "\n[0003]\n  0009. line\n");
}

TEST(LogFileTest, FileThatCannotBeOpenedIsReportedOnceAndWritesNothing)
{
    std::ostringstream captured;
    std::streambuf* savedErr = std::cerr.rdbuf(captured.rdbuf());
    {
        LogFile log("/nonexistent/folder/Team1.log", nullptr);
        log << "dropped" << std::endl;
        log.newCycle();
        log << "dropped" << std::endl;
        EXPECT_FALSE(log.isOutValid());
    }
    std::cerr.rdbuf(savedErr);
    // rfind with position 0 matches only at the start, so this tests what the output begins with.
    EXPECT_EQ(captured.str().rfind("Cannot open log file \"/nonexistent/folder/Team1.log\"", 0), 0u) << captured.str();
    // The first newline being the last character means exactly one line was reported. For empty
    // output both sides would equal npos, so it is the check above that proves there was a
    // message.
    EXPECT_EQ(captured.str().find('\n'), captured.str().size() - 1);
}

} // namespace
