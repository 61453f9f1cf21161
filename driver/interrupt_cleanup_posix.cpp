#ifndef _WIN32
#include <signal.h>
#include <unistd.h>

#include "driver/interrupt_cleanup.h"

struct RemovedOnInterrupt::Entry {
  std::string name;
  Kind kind;
  Entry* older;
  Entry* newer;
};

namespace {

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

// Changed only while the signals are blocked, so the handler sees it whole.
RemovedOnInterrupt::Entry* newest = nullptr;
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
  for (const RemovedOnInterrupt::Entry* entry = newest; entry != nullptr; entry = entry->older) {
    if (entry->kind == RemovedOnInterrupt::Kind::kFolder) {
      rmdir(entry->name.c_str());
    } else {
      unlink(entry->name.c_str());
    }
  }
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

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& name, Kind kind)
    : entry_(new Entry{name, kind, nullptr, nullptr}) {
  InterruptsHeld held;
  entry_->older = newest;
  if (newest != nullptr) newest->newer = entry_;
  newest = entry_;
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  {
    InterruptsHeld held;
    if (entry_->newer != nullptr) entry_->newer->older = entry_->older;
    if (entry_->older != nullptr) entry_->older->newer = entry_->newer;
    if (newest == entry_) newest = entry_->older;
  }
  delete entry_;
}

InterruptsHeld::InterruptsHeld() {
  if (holdDepth++ > 0) return;
  const sigset_t caught = CaughtSignals();
  sigprocmask(SIG_BLOCK, &caught, &maskBeforeHold);
}

InterruptsHeld::~InterruptsHeld() {
  if (--holdDepth == 0) sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}
#endif
