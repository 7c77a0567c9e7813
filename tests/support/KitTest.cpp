/*
 * Resets the shared process state both before and after every test.
 */
#include "KitTest.h"

#include "services/process/ProcessState.h"

void KitTest::SetUp() { ProcessState::reset(); }

void KitTest::TearDown() { ProcessState::reset(); }
