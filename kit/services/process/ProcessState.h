#pragma once
// The process's shared objects and slots, put back to their start-up state in one call between
// tests: the run loop's timers and queue, the notification centre's observers, the first
// responder and the keyboard, the input language, the alerts on screen, the shared application
// and its exit handler, the image caches (their memory and bounds) and decoder, the download
// bound, the HTTP sessions' connections kept for reuse (closed), the reachability monitor, the
// simulated location and the sounds played, the programming-error handler, the device facts, the
// model classes' resolved key tables, and the hook slots, storyboard registrations, images folder
// and clock mode as they were when start-up ended. The application adds what it keeps itself (its
// HUD slots, its HTTP client, its map service).
//
//   installHooks();                 // start-up: the application's and the device's hooks
//   ProcessState::markStarted();
//   ...
//   ProcessState::reset();          // before and after each test

#include <functional>

namespace ProcessState {
// Takes the present hook slots, storyboard registrations, images folder and clock mode as the
// start-up state that reset() puts back.
void markStarted();
// Another slot to put back; these run first, in the order added, as they may hold views,
// timers and observers of the kit's. Added once, at start-up.
void addReset(std::function<void()> reset);
void reset();
}
