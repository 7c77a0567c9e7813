#pragma once
// A read-write model property: the member the mapping layer fills, its getter and its setter.
//
//   QV_PROPERTY(std::optional<NSNumber>, orderId, setOrderId)
//
// declares `m_orderId` (absent, false or 0 until set), `orderId()` and `setOrderId(value)`. An
// object property holds a shared reference: assigning it copies nothing. The class registers
// the member in its declareProperties as usual (`properties.add("orderId", &C::m_orderId)`).
// Leaves the class in public access.

#include <utility>

#define QV_PROPERTY(Type, name, setter)                             \
public:                                                             \
    const Type& name() const { return m_##name; }                   \
    void setter(Type value) { m_##name = std::move(value); }        \
                                                                    \
private:                                                            \
    Type m_##name {};                                               \
                                                                    \
public:
