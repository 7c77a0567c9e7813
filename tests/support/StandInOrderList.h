#pragma once
// A stand-in for the order list "OrderEntry" of the storyboard "Order", for tests of what its
// openers (the home page, the order search) hand it by key before they push it: it keeps every
// value it is given, under its key.

#include "foundation/NSNumber.h"
#include "ui/UIStoryboardDefinition.h"
#include "ui/UIViewController.h"

#include <any>
#include <map>
#include <optional>
#include <string>

class StandInOrderList : public UIViewController {
public:
    std::string className() const override { return "StandInOrderList"; }
    bool setValueForKey(const std::string& key, const std::any& value) override;

    // The value under the key when it came as an NSNumber (or as text), else absent.
    std::optional<NSNumber> number(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
    bool has(const std::string& key) const { return values.count(key) != 0; }

    std::map<std::string, std::any> values;
};

// "OrderEntry" only.
void defineStandInOrderListStoryboard(UIStoryboardDefinition& storyboard);
