#pragma once
// The base of the application's JSON models (all but ErrorResponse). It has no key table, so a
// class that adds none maps each property from the JSON member of its own name.

#include "services/model/Model.h"

#include <memory>
#include <optional>

class NSDateFormatter;

class QvModelBase : public Model {
    MAPPED_MODEL(QvModelBase, Model)

    static std::optional<KeyPaths> JSONKeyPathsByPropertyKey() { return std::nullopt; }

    // The class operation `dateFormatter` (C++ can't give it the property's name): a new
    // formatter on each call with the pattern "yyyy-MM-dd HH:mm:ss.S". Nothing calls it;
    // dates travel as text.
    static std::shared_ptr<NSDateFormatter> classDateFormatter();

    // Owned; nothing sets or reads it. Not a mapped property: a formatter is no JSON value.
    const std::shared_ptr<NSDateFormatter>& dateFormatter() const { return m_dateFormatter; }
    void setDateFormatter(std::shared_ptr<NSDateFormatter> dateFormatter) { m_dateFormatter = std::move(dateFormatter); }

private:
    std::shared_ptr<NSDateFormatter> m_dateFormatter;
};
