/*
 * Tests the notification centre with the main run loop. Block observers are registered on the main
 * queue and filtered by name, where nullopt matches any name, and by sender object. Target
 * observers call a member function or a callable on an object the centre holds only weakly. A post
 * on the main thread runs blocks at once and in registration order; a post from another thread
 * queues them until the main run loop runs, and removing the observer before then cancels the
 * delivery.
 */
#include "KitTest.h"
#include "HangGuard.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/UIKeyboardNotifications.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct Sender : NSObject { };

struct Screen : NSObject {
    std::vector<std::string> seen;
    void keyboardWillShow(const NSNotification& note) { seen.push_back(note.name()); }
};

struct NSNotificationCenterTest : KitTest {
    // Registers a block on the main queue and keeps its token in tokens; the returned token is
    // what removeObserver takes to end that one registration.
    std::shared_ptr<NSObject> observe(const std::optional<std::string>& name, NSNotificationCenter::Block block,
        const std::shared_ptr<NSObject>& object = nullptr)
    {
        tokens.push_back(center.addObserverForName(name, object, NSOperationQueue::mainQueue(), std::move(block)));
        return tokens.back();
    }
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    std::vector<std::shared_ptr<NSObject>> tokens;
    std::vector<std::string> log;
};

TEST_F(NSNotificationCenterTest, BlockObserverRunsAtOnceOnTheMainThreadUntilItsTokenIsRemoved)
{
    auto token = observe("order", [&](const NSNotification& note) { log.push_back("a:" + note.name()); });
    observe("message", [&](const NSNotification& note) { log.push_back("b:" + note.name()); });

    center.postNotificationName("order");
    EXPECT_EQ(log, (std::vector<std::string> { "a:order" })) << "main-queue block runs synchronously on main";

    center.removeObserver(token);
    center.postNotificationName("order");
    center.postNotificationName("message");
    // After its token is removed the order block stays silent, while the message block still runs.
    EXPECT_EQ(log, (std::vector<std::string> { "a:order", "b:message" }));
}

TEST_F(NSNotificationCenterTest, UserInfoAndObjectReachTheBlock)
{
    auto sender = std::make_shared<Sender>();
    auto model = std::make_shared<Sender>();
    std::shared_ptr<NSObject> receivedContent;
    std::shared_ptr<NSObject> receivedObject;
    double duration = 0;
    observe("order", [&](const NSNotification& note) {
        receivedContent = note.userInfoValue<std::shared_ptr<NSObject>>("pushContent");
        receivedObject = note.object();
        duration = note.userInfoValue<double>(UIKeyboardAnimationDurationUserInfoKey);
    });
    center.postNotificationName("order", sender,
        { { "pushContent", std::shared_ptr<NSObject>(model) }, { UIKeyboardAnimationDurationUserInfoKey, 0.25 } });
    EXPECT_EQ(receivedContent, model);
    EXPECT_EQ(receivedObject, sender);
    EXPECT_DOUBLE_EQ(duration, 0.25);
    NSNotification note("x", nullptr, { { "n", 3 } });
    EXPECT_EQ(note.userInfoValue<std::string>("n"), "") << "a value of another type reads as the default";
    EXPECT_EQ(note.userInfoValue<int>("missing"), 0);
}

TEST_F(NSNotificationCenterTest, ObjectFilterAndAnyName)
{
    auto mine = std::make_shared<Sender>();
    auto other = std::make_shared<Sender>();
    observe("order", [&](const NSNotification&) { log.push_back("mine"); }, mine);
    observe(std::nullopt, [&](const NSNotification& note) { log.push_back("any:" + note.name()); });

    center.postNotificationName("order", other);
    center.postNotificationName("order", mine);
    center.postNotificationName("order");
    // Within one post, observers run in registration order. The any-name observer sees all three
    // posts, while the filtered one sees only the post from mine; a post with no object does not
    // match it.
    EXPECT_EQ(log, (std::vector<std::string> { "any:order", "mine", "any:order", "any:order" }));
}

TEST_F(NSNotificationCenterTest, RemovalDuringAPostStopsLaterObserversAndAdditionsWaitForTheNextPost)
{
    std::shared_ptr<NSObject> second;
    observe("order", [&](const NSNotification&) {
        log.push_back("first");
        // second is removed mid-post and so does not run in this post; the block added next waits
        // for the following post.
        center.removeObserver(second);
        observe("order", [&](const NSNotification&) { log.push_back("added"); });
    });
    second = observe("order", [&](const NSNotification&) { log.push_back("second"); });

    center.postNotificationName("order");
    EXPECT_EQ(log, (std::vector<std::string> { "first" }));
    log.clear();
    center.postNotificationName("order");
    // Each run of first registers one more block, so on this post the block from the first post
    // runs and the one just added does not.
    EXPECT_EQ(log, (std::vector<std::string> { "first", "added" }));
}

TEST_F(NSNotificationCenterTest, ObserverMayRemoveItselfWhilePosted)
{
    std::shared_ptr<NSObject> self;
    // The lambda captures self by reference, so it sees the token assigned when observe returns.
    self = observe("order", [&](const NSNotification&) {
        log.push_back("once");
        center.removeObserver(self);
    });
    center.postNotificationName("order");
    center.postNotificationName("order");
    EXPECT_EQ(log, (std::vector<std::string> { "once" }));
}

TEST_F(NSNotificationCenterTest, TargetObserversByNameAreHeldWeakly)
{
    auto screen = std::make_shared<Screen>();
    // One target is registered twice under different names, each time with a member function
    // pointer.
    center.addObserver(screen, &Screen::keyboardWillShow, UIKeyboardWillShowNotification, nullptr);
    center.addObserver(screen, &Screen::keyboardWillShow, UIKeyboardWillHideNotification, nullptr);

    center.postNotificationName(UIKeyboardWillShowNotification);
    center.postNotificationName(UIKeyboardWillHideNotification);
    EXPECT_EQ(screen->seen, (std::vector<std::string> { UIKeyboardWillShowNotification, UIKeyboardWillHideNotification }));

    // Removal by target, name and object drops only the matching registration.
    center.removeObserver(screen.get(), UIKeyboardWillShowNotification, nullptr);
    center.postNotificationName(UIKeyboardWillShowNotification);
    center.postNotificationName(UIKeyboardWillHideNotification);
    EXPECT_EQ(screen->seen.size(), 3u) << "only the named registration went";
    EXPECT_EQ(screen->seen.back(), UIKeyboardWillHideNotification);

    std::weak_ptr<Screen> weak = screen;
    screen.reset();
    EXPECT_TRUE(weak.expired()) << "the centre must not keep its targets alive";
    // A post after the target is destroyed must skip its registration.
    center.postNotificationName(UIKeyboardWillHideNotification); // a gone target is skipped
}

TEST_F(NSNotificationCenterTest, RemovingATargetRemovesAllItsRegistrations)
{
    auto screen = std::make_shared<Screen>();
    int calls = 0;
    center.addObserver(screen, [&](NSObject&, const NSNotification&) { ++calls; }, "order", nullptr);
    center.addObserver(screen, [&](NSObject&, const NSNotification&) { ++calls; }, "message", nullptr);
    // Removing by target alone drops both of its registrations.
    center.removeObserver(screen);
    center.postNotificationName("order");
    center.postNotificationName("message");
    EXPECT_EQ(calls, 0);
}

TEST_F(NSNotificationCenterTest, MainQueueBlockPostedFromAnotherThreadRunsOnTheMainThread)
{
    bool ranOnMain = false;
    bool ran = false;
    observe("order", [&](const NSNotification&) {
        ranOnMain = RunLoop::main().isMainThread();
        ran = true;
    });
    std::thread worker([&] { center.postNotificationName("order"); });
    worker.join();
    // The worker has joined, so its post is over, yet the block has not run: it is queued for the
    // main thread.
    EXPECT_FALSE(ran) << "waits for the main run loop";
    // waitUntil runs the main loop until ran is true or the hang guard's seconds pass.
    EXPECT_TRUE(RunLoop::main().waitUntil([&] { return ran; }, kHangGuardSeconds));
    EXPECT_TRUE(ranOnMain);
}

TEST_F(NSNotificationCenterTest, BlockRemovedBeforeItsQueuedDeliveryRunsNothing)
{
    auto token = observe("order", [&](const NSNotification&) { log.push_back("late"); });
    std::thread worker([&] { center.postNotificationName("order"); });
    worker.join();
    // The observer is removed before the main loop runs, so runPending finds the queued delivery
    // cancelled.
    center.removeObserver(token);
    RunLoop::main().runPending();
    EXPECT_TRUE(log.empty());
}

} // namespace
