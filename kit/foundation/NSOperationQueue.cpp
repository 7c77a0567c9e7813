/*
 * Posts blocks to the main run loop; the single main queue is created on the first call and shared
 * after that.
 */
#include "foundation/NSOperationQueue.h"

#include "foundation/RunLoop.h"

std::shared_ptr<NSOperationQueue> NSOperationQueue::mainQueue()
{
    // A local subclass can reach the protected constructor, which make_shared cannot call
    // directly.
    struct MainQueue : NSOperationQueue { };
    static const std::shared_ptr<NSOperationQueue> queue = std::make_shared<MainQueue>();
    return queue;
}

void NSOperationQueue::addOperationWithBlock(std::function<void()> block)
{
    if (block)
        RunLoop::main().post(std::move(block));
}
