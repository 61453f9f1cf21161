#pragma once
// The fields of a configuration file that describe its screens and its setup
// beyond what the text listing reads: the header's identification, date,
// timers and attributes, the icons of devices, frames and buttons, their
// fonts and colours, the timer records and the meaning of action values.
// Offsets in bytes from the start of the record; integers big-endian.
#include <cstdint>

// FileHeader, at address 0.
constexpr std::uint32_t kHeaderVersionLabel = 0;     // label address: the setup's name or version
constexpr std::uint32_t kHeaderIdentification1 = 8;  // 8 bytes, kIdentification1
constexpr std::uint32_t kHeaderCrcPosition = 16;     // where the 2-byte CRC sits: file length - 2
constexpr std::uint32_t kHeaderYear = 20;            // 2 bytes
constexpr std::uint32_t kHeaderMonth = 22;           // 1..12
constexpr std::uint32_t kHeaderDay = 23;
constexpr std::uint32_t kHeaderHour = 25;
constexpr std::uint32_t kHeaderMinute = 26;
constexpr std::uint32_t kHeaderSecond = 27;
constexpr std::uint32_t kHeaderIdentification2 = 32;  // 4 bytes, kIdentification2
constexpr std::uint32_t kHeaderCrcPositionAgain = 40;
constexpr std::uint32_t kHeaderAttributesPosition = 44;
constexpr std::uint32_t kHeaderTimerList = 60;  // only when the attributes are at 64
// The attributes word follows the timer list head when there is one, and
// the macro panel's address follows the attributes.
constexpr std::uint32_t kAttributesAfterTimers = 64;
constexpr std::uint32_t kAttributesWithoutTimers = 60;
// The header as an editor writes it: grey-screen files end it at 76, colour
// ones hold 4 bytes more (the last one a channel ID).
constexpr std::uint32_t kFullGreyHeaderSize = 76;
constexpr std::uint32_t kFullColourHeaderSize = 80;

constexpr std::uint8_t kIdentification1[8] = {0x40, 0xA5, 0x5A, 0x40, 0x5F, 0x43, 0x43, 0x46};
constexpr std::uint8_t kIdentification2[4] = {0x43, 0x43, 0x46, 0x00};  // "CCF\0"

// The attributes word.
constexpr std::uint32_t kAttributeFactoryFile = 0x1;
constexpr std::uint32_t kAttributeReadOnly = 0x2;
constexpr std::uint32_t kAttributeHomeReadOnly = 0x4;

// DeviceRecord, every layout: the device's two icons.
constexpr std::uint32_t kDeviceUnselectedIcon = 8;
constexpr std::uint32_t kDeviceSelectedIcon = 12;

// PanelRecord: the name field's top bit marks a hidden panel.
constexpr std::uint32_t kPanelHiddenFlag = 0x80000000;

// FrameRecord, both layouts up to the font size.
constexpr std::uint32_t kFrameName = 4;
constexpr std::uint32_t kFrameIcon = 8;
constexpr std::uint32_t kColourFrameTextOptions = 15;
constexpr std::uint32_t kFrameFontSize = 16;
constexpr std::uint32_t kFrameColours = 17;  // a grey byte, or a colour word

// ButtonRecord: the ID tag, the font, then an icon and colours for each of
// the four states, in the order of ButtonState.
constexpr std::uint32_t kButtonIdTag = 12;
constexpr std::uint32_t kButtonFontSize = 16;
constexpr std::uint32_t kColourButtonTextOptions = 17;
constexpr std::uint32_t kButtonIcons = 18;    // 4 x 4 bytes
constexpr std::uint32_t kButtonColours = 34;  // 4 grey bytes, or 4 colour words
constexpr std::uint32_t kGreyButtonRecordSize = 38;
constexpr std::uint32_t kColourButtonRecordSize = 50;
constexpr int kButtonStates = 4;

// The text option byte of colour-layout frames and buttons.
constexpr std::uint8_t kTextAlignmentMask = 0x03;
constexpr std::uint8_t kTextAlignLeft = 1;
constexpr std::uint8_t kTextAlignRight = 2;
constexpr std::uint8_t kTextWrap = 0x80;

// IconRecord: its size (the whole record), width, height, type, then data.
constexpr std::uint32_t kIconSize = 0;
constexpr std::uint32_t kIconWidth = 2;
constexpr std::uint32_t kIconHeight = 4;
constexpr std::uint32_t kIconType = 6;
constexpr std::uint32_t kIconData = 8;
// The type word.
constexpr std::uint16_t kIconCompressed = 0x8000;
constexpr std::uint16_t kIconGrey4 = 0x0100;
constexpr std::uint16_t kIconColour256 = 0x0701;
constexpr std::uint16_t kIconArgb = 0x0781;  // 32-bit pixels of an editor's own screen model
// A 2-level icon's two grey levels: a clear bit's at bits 10-9, a set
// bit's at bits 12-11.
constexpr int kIconClearLevelShift = 9;
constexpr int kIconSetLevelShift = 11;
constexpr std::uint16_t kIconGrey2Levels = 0x1E00;

// TimerRecord: days and times of its start and end, each with an action
// stored in place.
constexpr std::uint32_t kTimerNext = 0;
constexpr std::uint32_t kTimerStartDays = 4;
constexpr std::uint32_t kTimerStartTime = 6;  // minutes after midnight
constexpr std::uint32_t kTimerEndDays = 8;
constexpr std::uint32_t kTimerEndTime = 10;
constexpr std::uint32_t kTimerStartAction = 12;
constexpr std::uint32_t kTimerEndAction = 21;
constexpr std::uint32_t kTimerRecordSize = 30;
// The days byte: bit 0 Monday ... bit 6 Sunday, bit 7 every week.
constexpr std::uint8_t kTimerWeekly = 0x80;

// Action types (ActionEntry offset 0).
constexpr std::uint8_t kActionTypeNothing = 0;
constexpr std::uint8_t kActionTypeButtonAlias = 2;
constexpr std::uint8_t kActionTypeJump = 3;
constexpr std::uint8_t kActionTypeDelay = 4;
constexpr std::uint8_t kActionTypeKeyAlias = 5;
constexpr std::uint8_t kActionTypeDeviceAlias = 6;
constexpr std::uint8_t kActionTypeTimer = 7;
constexpr std::uint8_t kActionTypeBeep = 8;
constexpr std::uint8_t kActionTypeMarantzJump = 9;
