#pragma once
// The base of every response model, of the order sub-records and of the search-history model:
// `head` from the member "head". A subclass writes its key table as
//   return ExtendJSONKeyPathsByPropertyKey<Self>({ { "token", "body.token" }, ... });
// It has no key table of its own: used directly as a response model, it maps only `head`, by
// its name.

#include "Models/QvModelBase.h"
#include "Models/QvModelBaseHead.h"

#include "services/model/ValueTransformer.h"

#include <memory>
#include <type_traits>

class QvModelPkgBase : public QvModelBase {
    MAPPED_MODEL(QvModelPkgBase, QvModelBase)

    static KeyPaths JSONKeyPathsByPropertyKeyBase() { return { { "head", "head" } }; }

    // A new table: the receiving class's base table with `entries` over it. The base table is
    // never changed. The receiver is the class that asks, which names itself:
    //   return ExtendJSONKeyPathsByPropertyKey<Self>({ ... });
    // so that a class supplying another base table (and every class below it) gets its own.
    // There is no default: a default receiver would quietly read this class's table.
    template<typename Receiver = void>
    static KeyPaths ExtendJSONKeyPathsByPropertyKey(const KeyPaths& entries)
    {
        static_assert(!std::is_void_v<Receiver>, "name the receiving class: ExtendJSONKeyPathsByPropertyKey<Self>({ ... })");
        static_assert(std::is_base_of_v<QvModelPkgBase, Receiver>, "the receiver of ExtendJSONKeyPathsByPropertyKey is a QvModelPkgBase");
        KeyPaths table = Receiver::JSONKeyPathsByPropertyKeyBase();
        for (const auto& [key, path] : entries)
            table.insert_or_assign(key, path);
        return table;
    }

    static ValueTransformerPtr headJSONTransformer();

    const std::shared_ptr<QvModelBaseHead>& head() const { return m_head; }

private:
    std::shared_ptr<QvModelBaseHead> m_head;
};
