#pragma once
// The base of the test fixtures: the process's shared objects and slots (run loop, notification
// centre, first responder and keyboard, alerts, the shared application, HUD slots, image
// caches, hook slots, storyboards ...) are put back to their start-up state before and after
// each test, so no test sees what another left.

#include <gtest/gtest.h>

class KitTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
