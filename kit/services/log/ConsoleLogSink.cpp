/*
 * Writes each line to an spdlog sink (stderr unless replaced), wrapped in the escape sequence
 * stored for the message's exact flag when colours are on and the output counts as a terminal. All
 * settings sit under one mutex; writeLine and flushOutput copy what they need under it and write
 * outside it. RGB colours become 256-colour indices once, when a sequence is stored, not for each
 * line.
 */
#include "services/log/ConsoleLogSink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <unistd.h>

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace {

constexpr const char* kReset = "\x1b[0m";

// The line is written as given: the pattern adds nothing, not even a line feed.
void plainPattern(const spdlog::sink_ptr& sink)
{
    // writeLine therefore appends the one line feed itself.
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v", spdlog::pattern_time_type::local, ""));
}

} // namespace

std::shared_ptr<ConsoleLogSink> ConsoleLogSink::sharedInstance()
{
    static auto instance = std::make_shared<ConsoleLogSink>();
    return instance;
}

ConsoleLogSink::ConsoleLogSink()
    : m_output(std::make_shared<spdlog::sinks::stderr_sink_mt>())
{
    plainPattern(m_output);
}

ConsoleLogSink::~ConsoleLogSink()
{
    // The queue is drained while m_output and the sequence table still exist.
    stopWorker();
}

bool ConsoleLogSink::colorsEnabled() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_colorsEnabled;
}

void ConsoleLogSink::setColorsEnabled(bool enabled)
{
    std::lock_guard lock(m_settingsMutex);
    m_colorsEnabled = enabled;
}

void ConsoleLogSink::setForegroundColor(std::optional<UIColor> foreground, std::optional<UIColor> background, LogFlag flag)
{
    std::string sequence;
    // Foreground and background use the 256-colour escape forms 38;5;N and 48;5;N.
    if (foreground)
        sequence += "\x1b[38;5;" + std::to_string(xterm256ColorIndex(*foreground)) + "m";
    if (background)
        sequence += "\x1b[48;5;" + std::to_string(xterm256ColorIndex(*background)) + "m";
    std::lock_guard lock(m_settingsMutex);
    // With neither colour the entry goes, so that flag's lines are written plain.
    if (sequence.empty())
        m_sequences.erase(flag);
    else
        m_sequences[flag] = sequence;
}

void ConsoleLogSink::setOutput(spdlog::sink_ptr output, bool isTerminal)
{
    if (!output)
        return;
    plainPattern(output);
    std::lock_guard lock(m_settingsMutex);
    m_output = std::move(output);
    // This value replaces the isatty check from now on, so with the default false a replaced
    // output stays plain.
    m_outputIsTerminal = isTerminal;
}

std::string ConsoleLogSink::colorSequenceForFlag(LogFlag flag) const
{
    std::lock_guard lock(m_settingsMutex);
    auto found = m_sequences.find(flag);
    return found == m_sequences.end() ? std::string() : found->second;
}

int ConsoleLogSink::xterm256ColorIndex(const UIColor& color)
{
    // Each channel is clamped to 0 to 1 and scaled, so 0.5 gives lround(127.5) = 128.
    auto channel = [](double fraction) { return std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0); };
    const long r = channel(color.red), g = channel(color.green), b = channel(color.blue);
    auto distance = [&](long cr, long cg, long cb) { return (r - cr) * (r - cr) + (g - cg) * (g - cg) + (b - cb) * (b - cb); };

    static constexpr std::array<long, 6> levels { 0, 95, 135, 175, 215, 255 };
    auto nearestLevel = [](long v) {
        int best = 0;
        // The strict comparison keeps the lower level on a tie: 115 is 20 from both 95 and 135 and
        // stays 95.
        for (int i = 1; i < 6; ++i)
            if (std::labs(levels[i] - v) < std::labs(levels[best] - v))
                best = i;
        return best;
    };
    const int ri = nearestLevel(r), gi = nearestLevel(g), bi = nearestLevel(b);
    int index = 16 + 36 * ri + 6 * gi + bi;
    long best = distance(levels[ri], levels[gi], levels[bi]);

    // A grey replaces the cube colour only when strictly closer. Mid-grey (128,128,128) reaches
    // cube 135s at distance 147, but grey 8+10·12 = 128 is exact, giving 244. Orange (255,128,0)
    // gives 16+36·5+6·2+0 = 208 at distance 49, and no grey beats that.
    for (int i = 0; i < 24; ++i) {
        long grey = 8 + 10 * i;
        long d = distance(grey, grey, grey);
        if (d < best) {
            best = d;
            index = 232 + i;
        }
    }
    return index;
}

void ConsoleLogSink::writeLine(const std::string& line, const LogMessage& message)
{
    spdlog::sink_ptr output;
    std::string sequence;
    {
        std::lock_guard lock(m_settingsMutex);
        output = m_output;
        // Colour needs both the switch and a terminal; without a value from setOutput, stderr is
        // asked again for each line.
        if (m_colorsEnabled && (m_outputIsTerminal ? *m_outputIsTerminal : isatty(STDERR_FILENO) == 1)) {
            auto found = m_sequences.find(message.flag);
            if (found != m_sequences.end())
                sequence = found->second;
        }
    }

    // The colours end before the line feed so the background does not run on to the next line.
    std::string_view body = line;
    if (!body.empty() && body.back() == '\n')
        body.remove_suffix(1);
    std::string text;
    text.reserve(body.size() + sequence.size() + 8);
    if (!sequence.empty())
        text.append(sequence).append(body).append(kReset);
    else
        text.append(body);
    text.push_back('\n');

    // The level is fixed because the plain pattern prints only the text.
    spdlog::details::log_msg msg(spdlog::source_loc {}, "", spdlog::level::info, text);
    output->log(msg);
}

void ConsoleLogSink::flushOutput()
{
    spdlog::sink_ptr output;
    {
        std::lock_guard lock(m_settingsMutex);
        output = m_output;
    }
    output->flush();
}
