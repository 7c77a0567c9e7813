#pragma once
// Dates as text by a pattern of field letters, in the local time zone:
//   yyyy/yy year, MM/M month (MMM, MMMM English names), dd/d day, HH/H hour 0-23,
//   hh/h hour 1-12, mm/m minute, ss/s second, S.. fraction of a second (as many digits as
//   letters, truncated), a AM/PM, 'text' literal text ('' a quote). Other characters are copied.
// The pattern is parsed once, in setDateFormat; formatting then only fills it in.

#include "foundation/NSObject.h"

#include <chrono>
#include <string>
#include <vector>

class NSDateFormatter : public NSObject {
public:
    NSDateFormatter() = default;

    std::string className() const override { return "NSDateFormatter"; }

    const std::string& dateFormat() const { return m_dateFormat; }
    void setDateFormat(const std::string& format);

    std::string stringFromDate(std::chrono::system_clock::time_point date) const;

private:
    struct Field {
        char letter { 0 }; // 0 for literal text
        int count { 0 };
        std::string literal;
    };

    std::string m_dateFormat;
    std::vector<Field> m_fields;
};
