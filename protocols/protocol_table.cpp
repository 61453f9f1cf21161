#include "protocols/protocol_table.h"

#include <iterator>

namespace {

// In the order of the ids of protocol_table.h.
constexpr ProtocolRow kRows[] = {
    {"PANASONIC", PrintForm::kPanasonic, 8, 8, 8, 0, 0},
    {"NEC", PrintForm::kNec, 8, 8, 8, kHidesComplement, 0},
    {"NEC2", PrintForm::kNec, 8, 8, 8, kHidesComplement, 0},
    {"Old Panasonic", PrintForm::kOldPanasonic, 5, 0, 6, 0, 0},
    {"s42", PrintForm::kS42, 13, 0, 8, 0, 0},
    {"S24", PrintForm::kS24, 4, 0, 8, 0, 0},
    {"RCA", PrintForm::kRcaEmerson, 4, 0, 8, kWideEfcGap, 0},
    {"Emerson", PrintForm::kRcaEmerson, 6, 0, 6, 0, 0},
    {"s16b", PrintForm::kS16b, 4, 0, 8, 0, 4},
    {"JVC1", PrintForm::kDeviceCommand, 8, 0, 8, 0, 4},
    {"s16", PrintForm::kDeviceCommand, 8, 0, 8, 0, 4},
    {"JVC2", PrintForm::kDeviceCommand, 8, 0, 8, 0, 4},
    {"s16a", PrintForm::kDeviceCommand, 8, 0, 8, 0, 4},
    {"JVC-A", PrintForm::kJvcA, 8, 0, 8, 0, 4},
    {"DENON", PrintForm::kDenonSharp, 5, 0, 8, kBackHalf, 4},
    {"SHARP", PrintForm::kDenonSharp, 5, 0, 8, kBackHalf, 4},
    {"JERROLD", PrintForm::kJerrold, 0, 0, 5, 0, 4},
    {"X10IR", PrintForm::kX10, 0, 0, 5, 0, 3},
    {"SONY12", PrintForm::kSony, 5, 0, 7, 0, 0},
    {"SONY15", PrintForm::kSony, 8, 0, 7, 0, 0},
    {"SONY20", PrintForm::kSony, 5, 8, 7, 0, 0},
    {"SONY", PrintForm::kSony, 0, 0, 8, kNamedByBitCount, 0},
    {"RC5", PrintForm::kRc5, 5, 0, 6, kToggleBit | kShortFormProtocol, 0},
    {"phase", PrintForm::kPhaseBits, 0, 0, 0, kNeverClaimed, 0},
    {"Furby", PrintForm::kFurby, 0, 0, 13, 0, 0},
    {"RC5x", PrintForm::kShortForm, 5, 7, 6, kShortFormProtocol, 0},
    {"RC6", PrintForm::kShortForm, 8, 0, 8, kShortFormProtocol, 0},
    {"NEC1", PrintForm::kShortForm, 8, 8, 8, kHidesComplement | kShortFormProtocol, 0},
    {"", PrintForm::kLibrary, 0, 0, 0, 0, 0},
};

}  // namespace

const ProtocolRow& ProtocolOf(ProtocolId id) {
  return id < std::size(kRows) ? kRows[id] : kRows[protocol::kLibrary];
}

std::size_t ProtocolCount() { return std::size(kRows); }
