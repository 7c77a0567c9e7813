#pragma once
// The base of every response model, of the order sub-records and of the search-history model:
// `head` from the member "head". A subclass writes its key table as
//   return ExtendJSONKeyPathsByPropertyKey(self, { { "token", "body.token" }, ... });
// It has no key table of its own: used directly as a response model, it maps only `head`, by
// its name.

#include "Models/QvModelBase.h"
#include "Models/QvModelBaseHead.h"

#include "services/model/ValueTransformer.h"

#include <memory>

class QvModelPkgBase : public QvModelBase {
    MAPPED_MODEL(QvModelPkgBase, QvModelBase)

    static KeyPaths JSONKeyPathsByPropertyKeyBase() { return { { "head", "head" } }; }

    // A new table: the receiving class's base table with `entries` over it. The base table is
    // never changed. The receiver is the class being mapped, as the mapping layer hands it to
    // the key table:
    //   std::optional<KeyPaths> X::JSONKeyPathsByPropertyKey(const MappedModelClass& self)
    //   { return ExtendJSONKeyPathsByPropertyKey(self, { ... }); }
    // so that a class supplying another base table gets it, even through a key table it inherits.
    static KeyPaths ExtendJSONKeyPathsByPropertyKey(const MappedModelClass& receiver, const KeyPaths& entries);

    static ValueTransformerPtr headJSONTransformer();

    const std::shared_ptr<QvModelBaseHead>& head() const { return m_head; }

private:
    std::shared_ptr<QvModelBaseHead> m_head;
};
