/*
 * Records every written line together with its message in two vectors guarded by one mutex, so
 * index i of lines() matches index i of messages(); the accessors return copies.
 */
#include "services/log/DDMemoryLogger.h"

DDMemoryLogger::~DDMemoryLogger()
{
    // Stops the worker before the vectors are destroyed.
    stopWorker();
}

std::vector<std::string> DDMemoryLogger::lines() const
{
    std::lock_guard lock(m_linesMutex);
    return m_lines;
}

std::vector<DDLogMessage> DDMemoryLogger::messages() const
{
    std::lock_guard lock(m_linesMutex);
    return m_messages;
}

bool DDMemoryLogger::containsText(std::string_view text) const
{
    std::lock_guard lock(m_linesMutex);
    // A plain substring search over every stored line, under the lock.
    for (auto& line : m_lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void DDMemoryLogger::clear()
{
    std::lock_guard lock(m_linesMutex);
    m_lines.clear();
    m_messages.clear();
}

void DDMemoryLogger::writeLine(const std::string& line, const DDLogMessage& message)
{
    std::lock_guard lock(m_linesMutex);
    m_lines.push_back(line);
    m_messages.push_back(message);
}
