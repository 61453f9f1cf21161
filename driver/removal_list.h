#pragma once
// The list of what an interrupt removes, shared by the platforms' handlers:
// newest first, each entry linked to those registered before and after it.
#include <string>

#include "driver/interrupt_cleanup.h"

#ifdef _WIN32
using RemovedName = std::wstring;  // for the wide-character file calls
#else
using RemovedName = std::string;
#endif

struct RemovedOnInterrupt::Entry {
  RemovedName name;
  Kind kind;
  Entry* older;
  Entry* newer;
};

// The platform's form of a UTF-8 name.
RemovedName RemovedNameOf(const std::string& name);

// The newest entry, or nullptr. Changed only while an InterruptsHeld lives,
// so that the handler sees the list whole.
extern RemovedOnInterrupt::Entry* newestRemoved;
