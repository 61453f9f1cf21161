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

constexpr RecordLayout kGreyLayout = {
    "grey", kGreyKeys, std::size(kGreyKeys), kDeviceFirstPanel, kFrameChildCount, kFrameChildren,
};

}  // namespace

const RecordLayout& LayoutFor(std::uint32_t /*capabilities*/) { return kGreyLayout; }
