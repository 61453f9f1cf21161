/*
 * Links an entry in at the head of the list on construction and unlinks it, wherever it then
 * stands, on destruction.
 */
#include "driver/removal_list.h"

RemovedOnInterrupt::Entry* newestRemoved = nullptr;

RemovedOnInterrupt::RemovedOnInterrupt(const std::string& name, Kind kind)
    : entry_(new Entry{RemovedNameOf(name), kind, nullptr, nullptr}) {
  InterruptsHeld held;
  entry_->older = newestRemoved;
  if (newestRemoved != nullptr) newestRemoved->newer = entry_;
  newestRemoved = entry_;
}

RemovedOnInterrupt::~RemovedOnInterrupt() {
  {
    InterruptsHeld held;
    if (entry_->newer != nullptr) entry_->newer->older = entry_->older;
    if (entry_->older != nullptr) entry_->older->newer = entry_->newer;
    if (newestRemoved == entry_) newestRemoved = entry_->older;
  }
  // Already unlinked, so a handler walking the list cannot reach the entry being freed.
  delete entry_;
}
