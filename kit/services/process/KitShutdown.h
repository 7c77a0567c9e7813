#pragma once
// The end of the kit's threads, before the process ends. Whatever ends the process calls it first
// (the device's `quit`, the end of a script or of the input, an application that ends itself, a
// signal that ends the run its normal way), then returns from main or exits. The threads stop in
// one order, each before anything it uses is gone:
//   1. nothing new is taken: requests, pictures to decode, barcode frames; and the transfers
//      still running are cancelled;
//   2. the transfer workers are joined (they hand replies to the decoding thread);
//   3. the decoding thread is joined once the picture it decodes is done (it starts transfers);
//      the pictures that waited are dropped;
//   4. the barcode frame readers are joined (a read runs to its end);
//   5. the log is flushed and its writers joined (any of the threads above may log).
// What the threads posted to the main queue stays there, never run. What they use either belongs
// to what stops them or is never destroyed, so the order in which the statics are torn down
// afterwards does not matter.
//
//   const int status = host->run();   // the device's run: its last step is KitShutdown::stopThreads()
//   return status;

namespace KitShutdown {
// Runs the steps once; later calls return at once, or, while the steps run on another thread,
// once they are done. Any thread (a call from within a step returns at once).
void stopThreads();
// Whether stopThreads() has begun. Any thread.
bool hasBegun();
}
