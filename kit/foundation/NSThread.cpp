/*
 * Each thread gets its own NSThread, destroyed with its dictionary when that thread exits.
 */
#include "foundation/NSThread.h"

NSThread& NSThread::currentThread()
{
    thread_local NSThread thread;
    return thread;
}
