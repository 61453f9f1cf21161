#pragma once
// Unfinished output is removed when the process is interrupted: the handler
// removes every file and folder registered at that moment, newest first, and
// then ends the process as the signal would have ended it without a handler.
#include <string>

// Catches SIGINT, SIGTERM, SIGHUP, SIGPIPE and SIGXFSZ (on Windows the
// console's Ctrl+C, Ctrl+Break and close events), except those that were
// ignored when the program started: those stay ignored.
void CatchInterrupts();

// A file, or a folder that is empty by then, that an interrupt removes while
// this object lives.
class RemovedOnInterrupt {
 public:
  enum class Kind { kFile, kFolder };
  RemovedOnInterrupt(const std::string& name, Kind kind);
  ~RemovedOnInterrupt();
  RemovedOnInterrupt(const RemovedOnInterrupt&) = delete;
  RemovedOnInterrupt& operator=(const RemovedOnInterrupt&) = delete;

  struct Entry;

 private:
  Entry* entry_;
};

// While one of these lives, an interrupt waits: the signals are held and
// arrive when the last one ends. Files are created and renamed under it, so
// that the handler never sees a half-made registration.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};
