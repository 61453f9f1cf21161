/*
 * Cleans up from a signal handler and lets other code postpone it. CatchInterrupts installs the
 * handler, which walks the list from newestRemoved; InterruptsHeld blocks the same set of signals,
 * so one that comes meanwhile stays pending until the outermost hold ends.
 */
#ifndef _WIN32
#include <signal.h>
#include <unistd.h>

#include "driver/interrupt_cleanup.h"
#include "driver/removal_list.h"

namespace {

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

int holdDepth = 0;
sigset_t maskBeforeHold;

sigset_t CaughtSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signalNumber : kCaughtSignals) sigaddset(&signals, signalNumber);
  return signals;
}

// Async-signal-safe calls only.
extern "C" void RemoveAndDie(int signalNumber) {
  for (const RemovedOnInterrupt::Entry* entry = newestRemoved; entry != nullptr;
       entry = entry->older) {
    if (entry->kind == RemovedOnInterrupt::Kind::kFolder) {
      rmdir(entry->name.c_str());
    } else {
      unlink(entry->name.c_str());
    }
  }
  // The signal is blocked while its own handler runs, so raise alone would leave it pending: the
  // default action comes back first, then the signal is unblocked and raised.
  signal(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signalNumber);
}

}  // namespace

void CatchInterrupts() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  for (int signalNumber : kCaughtSignals) {
    struct sigaction previous;
    if (sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action = {};
    action.sa_handler = RemoveAndDie;
    action.sa_mask = CaughtSignals();  // one cleanup at a time
    sigaction(signalNumber, &action, nullptr);
  }
}

RemovedName RemovedNameOf(const std::string& name) { return name; }

InterruptsHeld::InterruptsHeld() {
  // Holds nest by counting: when two live, the end of one takes the depth from 2 to 1 and restores
  // nothing.
  if (holdDepth++ > 0) return;
  const sigset_t caught = CaughtSignals();
  sigprocmask(SIG_BLOCK, &caught, &maskBeforeHold);
}

InterruptsHeld::~InterruptsHeld() {
  if (--holdDepth == 0) sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}
#endif
