/*
 * Stores each written line next to the message it came from, both under one mutex, so lines()[i]
 * and messages()[i] always match; readers receive copies.
 */
#include "services/log/MemoryLogSink.h"

MemoryLogSink::~MemoryLogSink()
{
    // The queue is drained while both vectors still exist.
    stopWorker();
}

std::vector<std::string> MemoryLogSink::lines() const
{
    std::lock_guard lock(m_linesMutex);
    return m_lines;
}

std::vector<LogMessage> MemoryLogSink::messages() const
{
    std::lock_guard lock(m_linesMutex);
    return m_messages;
}

bool MemoryLogSink::containsText(std::string_view text) const
{
    std::lock_guard lock(m_linesMutex);
    for (auto& line : m_lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void MemoryLogSink::clear()
{
    std::lock_guard lock(m_linesMutex);
    // Both vectors are cleared together, keeping them aligned.
    m_lines.clear();
    m_messages.clear();
}

void MemoryLogSink::writeLine(const std::string& line, const LogMessage& message)
{
    std::lock_guard lock(m_linesMutex);
    m_lines.push_back(line);
    m_messages.push_back(message);
}
