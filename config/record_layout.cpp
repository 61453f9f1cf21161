#include "config/record_layout.h"

#include <iterator>

#include "config/file_format.h"

namespace {

// The headings end in the blanks they have always had: one after "Action",
// "Chan-", "Chan+" and "Mute", two after "Left", "Right", "Vol-" and "Vol+".
constexpr HardKeyField kGreyKeys[] = {
    {kDeviceActionKey, false, "\n\tAction ", "Action", 0},
    {kDeviceLeftKey, true, "\n\tLeft  ", "Left", kDeviceLeftKeyName},
    {kDeviceRightKey, true, "\n\tRight  ", "Right", kDeviceRightKeyName},
    {kDeviceVolumeDownKey, false, "\n\tVol-  ", "Vol-", 0},
    {kDeviceVolumeUpKey, false, "\n\tVol+  ", "Vol+", 0},
    {kDeviceChannelDownKey, false, "\n\tChan- ", "Chan-", 0},
    {kDeviceChannelUpKey, false, "\n\tChan+ ", "Chan+", 0},
    {kDeviceMuteKey, false, "\n\tMute ", "Mute", 0},
};

// The grey keys, their labels further on, then Far Left and Far Right with
// labels of their own, headed like Left and Right.
constexpr HardKeyField kColourKeys[] = {
    {kDeviceActionKey, false, "\n\tAction ", "Action", 0},
    {kDeviceLeftKey, true, "\n\tLeft  ", "Left", kColourDeviceLeftKeyName},
    {kDeviceRightKey, true, "\n\tRight  ", "Right", kColourDeviceRightKeyName},
    {kDeviceVolumeDownKey, false, "\n\tVol-  ", "Vol-", 0},
    {kDeviceVolumeUpKey, false, "\n\tVol+  ", "Vol+", 0},
    {kDeviceChannelDownKey, false, "\n\tChan- ", "Chan-", 0},
    {kDeviceChannelUpKey, false, "\n\tChan+ ", "Chan+", 0},
    {kDeviceMuteKey, false, "\n\tMute ", "Mute", 0},
    {kColourDeviceFarLeftKey, true, "\n\tFar Left  ", "Far Left", kColourDeviceFarLeftKeyName},
    {kColourDeviceFarRightKey, true, "\n\tFar Right  ", "Far Right", kColourDeviceFarRightKeyName},
};

// The grey keys in the grey order, each from its own offset, then M, Return,
// Ex and the four arrow keys, headed with one blank.
constexpr HardKeyField kMarantzKeys[] = {
    {kDeviceActionKey, false, "\n\tAction ", "Action", 0},
    {kDeviceLeftKey, true, "\n\tLeft  ", "Left", kMarantzDeviceLeftKeyName},
    {kDeviceRightKey, true, "\n\tRight  ", "Right", kMarantzDeviceRightKeyName},
    {kMarantzDeviceVolumeDownKey, false, "\n\tVol-  ", "Vol-", 0},
    {kMarantzDeviceVolumeUpKey, false, "\n\tVol+  ", "Vol+", 0},
    {kMarantzDeviceChannelDownKey, false, "\n\tChan- ", "Chan-", 0},
    {kMarantzDeviceChannelUpKey, false, "\n\tChan+ ", "Chan+", 0},
    {kMarantzDeviceMuteKey, false, "\n\tMute ", "Mute", 0},
    {kMarantzDeviceMKey, false, "\n\tM ", "M", 0},
    {kMarantzDeviceReturnKey, false, "\n\tReturn ", "Return", 0},
    {kMarantzDeviceExKey, false, "\n\tEx ", "Ex", 0},
    {kMarantzDeviceUpKey, false, "\n\tUp ", "Up", 0},
    {kMarantzDeviceLeftArrowKey, false, "\n\tLeft arrow ", "Left arrow", 0},
    {kMarantzDeviceRightArrowKey, false, "\n\tRight arrow ", "Right arrow", 0},
    {kMarantzDeviceDownKey, false, "\n\tDown ", "Down", 0},
};

constexpr RecordLayout kLayouts[] = {
    {"grey", "grey", kGreyKeys, std::size(kGreyKeys), kDeviceFirstPanel, kFrameChildCount,
     kFrameChildren},
    {"colour", "colour", kColourKeys, std::size(kColourKeys), kColourDeviceFirstPanel,
     kColourFrameChildCount, kColourFrameChildren, true},
    {"marantz", "grey", kMarantzKeys, std::size(kMarantzKeys), kMarantzDeviceFirstPanel,
     kFrameChildCount, kFrameChildren},
    {"marantz", "colour", kMarantzKeys, std::size(kMarantzKeys), kMarantzDeviceFirstPanel,
     kColourFrameChildCount, kColourFrameChildren, true},
};

}  // namespace

const RecordLayout& LayoutFor(std::uint32_t capabilities) {
  const bool colour = (capabilities & kCapabilityColour) != 0;
  if ((capabilities & kCapabilityMarantz) != 0) return kLayouts[colour ? 3 : 2];
  return kLayouts[colour ? 1 : 0];
}
