#ifdef _WIN32
#include <windows.h>

#include "driver/interrupt_cleanup.h"
#include "driver/removal_list.h"
#include "driver/wide_names_windows.h"

namespace {

// The console's handler runs on a thread of its own: the list is guarded by
// a lock, which the handler takes and keeps until the process has ended.
SRWLOCK listLock = SRWLOCK_INIT;
int holdDepth = 0;

// The status of a program ended by Ctrl+C, as shells report it (128 + SIGINT).
constexpr UINT kInterruptedStatus = 130;

BOOL WINAPI RemoveOnConsoleEvent(DWORD) {
  AcquireSRWLockExclusive(&listLock);
  for (const RemovedOnInterrupt::Entry* entry = newestRemoved; entry != nullptr;
       entry = entry->older) {
    // A file still open is deleted once the process has closed it.
    if (entry->kind == RemovedOnInterrupt::Kind::kFolder) {
      RemoveDirectoryW(entry->name.c_str());
    } else {
      DeleteFileW(entry->name.c_str());
    }
  }
  // Ended here with the status of an interrupt: the default handler's status
  // is not that everywhere (under wine it is 0).
  ExitProcess(kInterruptedStatus);
}

}  // namespace

void CatchInterrupts() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  // Ctrl+C ignored when the program started stays ignored: the console then
  // sends no Ctrl+C event to any handler.
  SetConsoleCtrlHandler(RemoveOnConsoleEvent, TRUE);
}

RemovedName RemovedNameOf(const std::string& name) { return Widen(name); }

InterruptsHeld::InterruptsHeld() {
  if (holdDepth++ == 0) AcquireSRWLockExclusive(&listLock);
}

InterruptsHeld::~InterruptsHeld() {
  if (--holdDepth == 0) ReleaseSRWLockExclusive(&listLock);
}
#endif
