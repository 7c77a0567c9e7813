#pragma once
// The base of objects that take part in event handling: the application delegate and the view
// controllers.

#include "foundation/NSObject.h"

#include <memory>

class UIResponder : public NSObject {
public:
    std::string className() const override { return "UIResponder"; }

    // The next object up the responder chain, if any.
    virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }

protected:
    UIResponder() = default;
};
