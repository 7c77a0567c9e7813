#pragma once
// The base of every response model, of the order sub-records and of the search-history model:
// `head` from the member "head". A subclass writes its key table as
//   return ExtendJSONKeyPathsByPropertyKey({ { "token", "body.token" }, ... });
// It has no key table of its own: used directly as a response model, it maps only `head`, by
// its name.

#include "Models/QvModelBase.h"
#include "Models/QvModelBaseHead.h"

#include "services/model/MTLValueTransformer.h"

#include <memory>

class QvModelPkgBase : public QvModelBase {
    MTL_MODEL(QvModelPkgBase, QvModelBase)

    static MTLKeyPaths JSONKeyPathsByPropertyKeyBase() { return { { "head", "head" } }; }

    // A new table: the receiving class's base table with `entries` over it. The base table is
    // never changed. Receiver is the class asked for its base table (a subclass may supply
    // another one and name itself here).
    template<typename Receiver = QvModelPkgBase>
    static MTLKeyPaths ExtendJSONKeyPathsByPropertyKey(const MTLKeyPaths& entries)
    {
        MTLKeyPaths table = Receiver::JSONKeyPathsByPropertyKeyBase();
        for (const auto& [key, path] : entries)
            table.insert_or_assign(key, path);
        return table;
    }

    static MTLValueTransformerPtr headJSONTransformer();

    const std::shared_ptr<QvModelBaseHead>& head() const { return m_head; }

private:
    std::shared_ptr<QvModelBaseHead> m_head;
};
