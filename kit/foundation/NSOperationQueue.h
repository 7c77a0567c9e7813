#pragma once
// An operation queue. Only the main queue exists here: its operations run on the main run loop.

#include "foundation/NSObject.h"

#include <functional>
#include <memory>

class NSOperationQueue : public NSObject {
public:
    static std::shared_ptr<NSOperationQueue> mainQueue();

    // Runs the block on the main run loop after the current turn.
    void addOperationWithBlock(std::function<void()> block);

    std::string className() const override { return "NSOperationQueue"; }

protected:
    NSOperationQueue() = default;
};
