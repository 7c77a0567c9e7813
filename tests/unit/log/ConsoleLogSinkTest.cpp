/*
 * Checks ConsoleLogSink, which writes each formatted message as one line. For a terminal it wraps
 * the line in the foreground and background codes set for the message's flag. Console wires the
 * sink to a string stream, with the QvLog formatter and a colour pair for each single flag. Its
 * write() logs one message at a fixed time and returns what came out. The last test checks which
 * 256-colour index is chosen as nearest to a given colour.
 */
#include "LogTestSupport.h"

#include "Storage/QvLog.h"
#include "services/log/ConsoleLogSink.h"

#include <gtest/gtest.h>

#include <sstream>

#include <spdlog/sinks/ostream_sink.h>

namespace {

// A console sink whose output lands in a string, coloured as the application sets it up. The
// string stands in for a terminal unless told otherwise.
struct Console {
    // terminal says whether the output counts as a terminal. False suppresses colour codes however
    // the colours are set.
    explicit Console(bool terminal = true)
    {
        tty->setOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(out), terminal);
        tty->setLogFormatter(std::make_shared<QvLog>());
        tty->setColorsEnabled(true);
        const auto gray = UIColor::grayColor();
        // Every single flag gets gray as its background; mixed flags get no entry at all.
        tty->setForegroundColor(UIColor::blueColor(), gray, LogFlagDebug);
        tty->setForegroundColor(UIColor::yellowColor(), gray, LogFlagWarning);
        tty->setForegroundColor(UIColor::redColor(), gray, LogFlagError);
        tty->setForegroundColor(UIColor::blackColor(), gray, LogFlagVerbose);
        tty->setForegroundColor(UIColor::greenColor(), gray, LogFlagInfo);
    }

    std::string write(LogFlag flag, const std::string& text)
    {
        // Emptying the stream first makes each call return only its own output.
        out.str("");
        tty->logMessage(messageAt(flag, localTime(2024, 5, 9, 14, 5, 7, 42), text));
        // flush() must succeed, so that the whole line is in the stream before it is read.
        EXPECT_TRUE(tty->flush());
        return out.str();
    }

    std::ostringstream out;
    std::shared_ptr<ConsoleLogSink> tty = std::make_shared<ConsoleLogSink>();
};

} // namespace

TEST(ConsoleLogSink, ColoursEachLineByItsFlag)
{
    Console console;
    // The background code uses index 244, the same index the nearest-colour test expects for
    // grayColor.
    const std::string gray = "\x1b[48;5;244m", reset = "\x1b[0m";
    struct Case {
        LogFlag flag;
        std::string expected;
    } cases[] = {
        { LogFlagError, "\x1b[38;5;196m" + gray + "E 09 14:05:07:042 | m" + reset + "\n" },
        { LogFlagWarning, "\x1b[38;5;226m" + gray + "W 09 14:05:07:042 | m" + reset + "\n" },
        { LogFlagInfo, "\x1b[38;5;46m" + gray + "I 09 14:05:07:042 | m" + reset + "\n" },
        { LogFlagDebug, "\x1b[38;5;21m" + gray + "D 09 14:05:07:042 | m" + reset + "\n" },
        { LogFlagVerbose, "\x1b[38;5;16m" + gray + "V 09 14:05:07:042 | m" + reset + "\n" },
        // No colours were set for a mixed flag.
        { 3, "V 09 14:05:07:042 | m\n" },
    };
    // Each coloured line is the foreground code, the background code, the formatted text and the
    // reset, with the line feed after the reset. The 42 ms of the fixed time shows as 042.
    for (const auto& c : cases)
        EXPECT_EQ(console.write(c.flag, "m"), c.expected) << "flag " << c.flag;
}

TEST(ConsoleLogSink, PlainLineWhenColoursAreOff)
{
    Console console;
    console.tty->setColorsEnabled(false);
    // With colours off, the same flag gives the formatted text alone.
    EXPECT_EQ(console.write(LogFlagVerbose, "handleLoginedAndIntoMainPage"),
        "V 09 14:05:07:042 | handleLoginedAndIntoMainPage\n");
    // A formatter that adds no line feed still gets one line per message.
    console.tty->setLogFormatter(nullptr);
    EXPECT_EQ(console.write(LogFlagVerbose, "raw"), "raw\n");
    // Removing a flag's colours leaves its lines plain.
    console.tty->setColorsEnabled(true);
    console.tty->setForegroundColor(std::nullopt, std::nullopt, LogFlagVerbose);
    EXPECT_EQ(console.write(LogFlagVerbose, "raw"), "raw\n");
}

TEST(ConsoleLogSink, AFileOrPipeGetsNoColourCodes)
{
    Console file(false);
    EXPECT_EQ(file.write(LogFlagError, "m"), "E 09 14:05:07:042 | m\n");
}

TEST(ConsoleLogSink, NearestTerminalColour)
{
    struct Case {
        UIColor color;
        int index;
    } cases[] = {
        { UIColor::redColor(), 196 }, { UIColor::yellowColor(), 226 }, { UIColor::greenColor(), 46 },
        { UIColor::blueColor(), 21 }, { UIColor::blackColor(), 16 }, { UIColor::grayColor(), 244 },
        { UIColor::whiteColor(), 231 }, { UIColor::rgb(149, 149, 149), 246 }, { UIColor::rgb(255, 128, 0), 208 },
    };
    // rgb(149, 149, 149) lands on 246 rather than on gray's 244, so the chosen index follows the
    // exact components.
    for (const auto& c : cases)
        EXPECT_EQ(ConsoleLogSink::xterm256ColorIndex(c.color), c.index)
            << "rgb " << c.color.red << "," << c.color.green << "," << c.color.blue;
}
