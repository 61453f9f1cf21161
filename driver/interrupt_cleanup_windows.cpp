#ifdef _WIN32
#include <windows.h>

#include "driver/interrupt_cleanup.h"

struct RemovedOnInterrupt::Entry {
  std::wstring name;
  Kind kind;
  Entry* older;
  Entry* newer;
};

namespace {

// The console's handler runs on a thread of its own: the list is guarded by
// a lock, which the handler takes and keeps until the process has ended.
SRWLOCK listLock = SRWLOCK_INIT;
RemovedOnInterrupt::Entry* newest = nullptr;
int holdDepth = 0;

std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &wide[0], length);
  return wide;
}

BOOL WINAPI RemoveOnConsoleEvent(DWORD) {
  AcquireSRWLockExclusive(&listLock);
  for (const RemovedOnInterrupt::Entry* entry = newest; entry != nullptr; entry = entry->older) {
    // A file still open is deleted once the process has closed it.
    if (entry->kind == RemovedOnInterrupt::Kind::kFolder) {
      RemoveDirectoryW(entry->name.c_str());
    } else {
      DeleteFileW(entry->name.c_str());
    }
  }
  return FALSE;  // on to the default handler, which ends the process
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

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& name, Kind kind)
    : entry_(new Entry{Widen(name), kind, nullptr, nullptr}) {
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
  if (holdDepth++ == 0) AcquireSRWLockExclusive(&listLock);
}

InterruptsHeld::~InterruptsHeld() {
  if (--holdDepth == 0) ReleaseSRWLockExclusive(&listLock);
}
#endif
