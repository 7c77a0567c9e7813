#pragma once
// The person's terminal is given back as it was found on every end of a run at the terminal: the
// end of input, `quit`, an update that ends the process, and the signals that end it (SIGTERM,
// SIGHUP, SIGQUIT, Ctrl-\). Ctrl-Z stops the process with the terminal given back; `fg` takes it
// again, and the device draws its prompt and the typed text anew. SIGWINCH draws them anew too: the
// window changed, or something else wrote over the prompt and asks for it back.
//
// The handlers only take note and wake the device (a key on its wake pipe): the device's main
// loop ends the run its normal way, and the process then ends by the signal once exit's own work
// is done, so that whoever waits for it learns which signal it was (128+N to a shell).

namespace TerminalSettings {

// What the handlers write on the wake pipe: a signal asks the run to end; the prompt is to be
// drawn again (the process was continued at the front of the terminal and the editing mode is
// back, or the window asked for it).
constexpr char kEndingSignalKey = 'e';
constexpr char kContinuedKey = 'z';

// Notes the terminal's settings as they are now (before the line editor changes them) and
// handles the signals from here on, waking the device through `wakeFd`.
void takeOver(int terminalFd, int wakeFd);
// Gives the settings noted back, and the signals their handling from before. Safe to repeat.
void giveBack();
// The signal that asked the run to end, or 0.
int endingSignal();
// The process ends by `signal`, with its default action, once exit's own work is done (the
// streams flushed, the kit ended): the last thing before the process is gone.
void endBySignalAtExit(int signal);

}
