#pragma once
// The records of a configuration file: offsets in bytes from a record's
// start. All integers are big-endian and unsigned; addresses are 4-byte byte
// offsets into the file, 0 for none, bit 31 ignored.
#include <cstdint>

// The file holds at most this many bytes that are read.
constexpr std::uint32_t kConfigImageSize = 0x80000;
constexpr std::uint32_t kAddressMask = 0x7FFFFFFF;

// FileHeader, at address 0.
constexpr std::uint32_t kHeaderCapabilities = 36;  // 4 bytes: which record layouts follow
// Capability bits: the colour-screen records, and the Marantz device record
// (which takes precedence over the colour one for devices).
constexpr std::uint32_t kCapabilityColour = 0x100;
constexpr std::uint32_t kCapabilityMarantz = 0x800;
constexpr std::uint32_t kHeaderHomeList = 48;
constexpr std::uint32_t kHeaderDeviceList = 52;
constexpr std::uint32_t kHeaderMacroList = 56;
constexpr std::uint32_t kHeaderSize = 64;

// DeviceRecord (grey-screen layout).
constexpr std::uint32_t kDeviceNext = 0;
constexpr std::uint32_t kDeviceName = 4;
constexpr std::uint32_t kDeviceActionKey = 16;
constexpr std::uint32_t kDeviceLeftKey = 20;
constexpr std::uint32_t kDeviceRightKey = 24;
constexpr std::uint32_t kDeviceVolumeDownKey = 28;
constexpr std::uint32_t kDeviceVolumeUpKey = 32;
constexpr std::uint32_t kDeviceChannelDownKey = 36;
constexpr std::uint32_t kDeviceChannelUpKey = 40;
constexpr std::uint32_t kDeviceMuteKey = 44;
constexpr std::uint32_t kDeviceLeftKeyName = 52;
constexpr std::uint32_t kDeviceRightKeyName = 56;
constexpr std::uint32_t kDeviceFirstPanel = 60;
constexpr std::uint32_t kDeviceRecordSize = 64;

// DeviceRecord, colour-screen layout: the grey keys, Far Left and Far Right,
// four key labels and the first panel further on.
constexpr std::uint32_t kColourDeviceFarLeftKey = 48;
constexpr std::uint32_t kColourDeviceFarRightKey = 52;
constexpr std::uint32_t kColourDeviceLeftKeyName = 60;
constexpr std::uint32_t kColourDeviceRightKeyName = 64;
constexpr std::uint32_t kColourDeviceFarLeftKeyName = 68;
constexpr std::uint32_t kColourDeviceFarRightKeyName = 72;
constexpr std::uint32_t kColourDeviceFirstPanel = 76;
constexpr std::uint32_t kColourDeviceRecordSize = 86;

// DeviceRecord, Marantz layout: Mute, Chan-, Chan+, Vol-, Vol+ in that order,
// then M, Return, Ex and the four arrows.
constexpr std::uint32_t kMarantzDeviceMuteKey = 28;
constexpr std::uint32_t kMarantzDeviceChannelDownKey = 32;
constexpr std::uint32_t kMarantzDeviceChannelUpKey = 36;
constexpr std::uint32_t kMarantzDeviceVolumeDownKey = 40;
constexpr std::uint32_t kMarantzDeviceVolumeUpKey = 44;
constexpr std::uint32_t kMarantzDeviceMKey = 48;
constexpr std::uint32_t kMarantzDeviceReturnKey = 52;
constexpr std::uint32_t kMarantzDeviceExKey = 56;
constexpr std::uint32_t kMarantzDeviceUpKey = 60;
constexpr std::uint32_t kMarantzDeviceLeftArrowKey = 64;
constexpr std::uint32_t kMarantzDeviceRightArrowKey = 68;
constexpr std::uint32_t kMarantzDeviceDownKey = 72;
constexpr std::uint32_t kMarantzDeviceLeftKeyName = 84;
constexpr std::uint32_t kMarantzDeviceRightKeyName = 88;
constexpr std::uint32_t kMarantzDeviceFirstPanel = 92;
constexpr std::uint32_t kMarantzDeviceRecordSize = 96;

// PanelRecord.
constexpr std::uint32_t kPanelNext = 0;
constexpr std::uint32_t kPanelName = 4;
constexpr std::uint32_t kPanelChildCount = 8;  // 1 byte
constexpr std::uint32_t kPanelChildren = 10;

// FrameRecord (grey-screen layout): its width and height, then its children.
constexpr std::uint32_t kFrameWidth = 0;        // 2 bytes
constexpr std::uint32_t kFrameHeight = 2;       // 2 bytes
constexpr std::uint32_t kFrameChildCount = 18;  // 1 byte
constexpr std::uint32_t kFrameChildren = 20;
// FrameRecord, colour-screen layout: a 4-byte colour at 17, then the children.
constexpr std::uint32_t kColourFrameChildCount = 21;  // 1 byte
constexpr std::uint32_t kColourFrameChildren = 23;

// ChildEntry: its position within its panel or frame, its record and kind.
constexpr std::uint32_t kChildEntrySize = 9;
constexpr std::uint32_t kChildX = 0;  // 2 bytes
constexpr std::uint32_t kChildY = 2;  // 2 bytes
constexpr std::uint32_t kChildRecord = 4;
constexpr std::uint32_t kChildKind = 8;  // 1 byte
constexpr std::uint8_t kChildFrame = 0;
constexpr std::uint8_t kChildButton = 1;

// ButtonRecord: its width and height, its action list and its name.
constexpr std::uint32_t kButtonWidth = 0;   // 2 bytes
constexpr std::uint32_t kButtonHeight = 2;  // 2 bytes
constexpr std::uint32_t kButtonActions = 4;
constexpr std::uint32_t kButtonName = 8;
constexpr std::uint32_t kButtonRecordSize = 12;

// ActionList and ActionEntry.
constexpr std::uint32_t kActionCount = 0;  // 1 byte
constexpr std::uint32_t kActionEntries = 2;
constexpr std::uint32_t kActionEntrySize = 9;
constexpr std::uint32_t kActionType = 0;  // 1 byte
constexpr std::uint32_t kActionFirstValue = 1;
constexpr std::uint32_t kActionIrCode = 5;  // the second value: an IR code's address for type 1
constexpr std::uint8_t kActionTypeIrCode = 1;

// IrCodeRecord. In the shifted layout the frequency word, the counts and the
// burst words lie kIrCodeShift bytes further on.
constexpr std::uint32_t kIrCodeTotal = 0;  // 2 bytes: the record's size
constexpr std::uint32_t kIrCodeName = 2;
constexpr std::uint32_t kIrCodeFormat = 6;
constexpr std::uint32_t kIrCodeFrequency = 8;
constexpr std::uint32_t kIrCodeOnceCount = 10;
constexpr std::uint32_t kIrCodeRepeatCount = 12;
constexpr std::uint32_t kIrCodeBurstWords = 14;
constexpr std::uint32_t kIrCodeShift = 6;
constexpr std::uint32_t kIrCodeOverhead = 14;  // bytes besides the burst words
constexpr std::uint32_t kIrCodeBytesPerPair = 4;

// A label: one length byte, then that many bytes of text.
constexpr std::uint32_t kLabelMaxLength = 255;
