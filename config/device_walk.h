#pragma once
#include <cstdint>

// Lists every device of one device list, starting at its head: the device's
// name, its action list and hard keys, then its panels with their frames and
// buttons, depth first. hardKeys switches the Left and Right keys on or off.
void ListDevices(std::uint32_t head, const char* listName, bool hardKeys);

// True when the action list at the address holds at least one IR code action.
bool HasIrCode(std::uint32_t actionList);
