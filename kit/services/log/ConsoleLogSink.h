#pragma once
// The console sink: writes each line to stderr, coloured by the message's flag when colours
// are enabled and the output is a terminal (a log in a file or a pipe stays plain). Colours
// are given as RGB and shown as the nearest of the terminal's 256.

#include "services/log/LogSink.h"
#include "ui/UIColor.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <spdlog/sinks/sink.h>

class ConsoleLogSink final : public LogSink {
public:
    // The process's console sink.
    static std::shared_ptr<ConsoleLogSink> sharedInstance();

    ConsoleLogSink();
    ~ConsoleLogSink() override;

    bool colorsEnabled() const;
    void setColorsEnabled(bool enabled);
    // Colours for messages whose flag is exactly `flag`; an absent colour leaves the
    // terminal's own.
    void setForegroundColor(std::optional<UIColor> foreground, std::optional<UIColor> background, LogFlag flag);

    // Where lines go (stderr unless replaced: a test's stream sink). Lines are coloured only on
    // a terminal: stderr is one while isatty says so (not once it is sent to a file or a pipe).
    void setOutput(spdlog::sink_ptr output, bool isTerminal = false);

    // The escape sequence that starts a line of `flag`, empty when it has no colours.
    std::string colorSequenceForFlag(LogFlag flag) const;
    // The nearest colour of the terminal's 256 (16 to 255: the cube and the grey ramp).
    static int xterm256ColorIndex(const UIColor& color);

protected:
    void writeLine(const std::string& line, const LogMessage& message) override;
    void flushOutput() override;

private:
    mutable std::mutex m_settingsMutex;
    bool m_colorsEnabled { false };
    // Absent: the output is stderr, asked each time.
    std::optional<bool> m_outputIsTerminal;
    std::map<LogFlag, std::string> m_sequences;
    spdlog::sink_ptr m_output;
};
