// Home Assistant's Broadlink codes: {"version": 1, "data": {DEVICE: {BUTTON:
// PACKET}}}, each packet base64. A Broadlink IR packet is 0x26, a repeat
// count, the 16-bit little-endian count of the duration bytes, then the
// durations, marks first and the final space last, in ticks of 8192/269 us
// (about 30.45 us): one byte below 256 ticks, else 0x00 and two bytes, most
// significant first. The packet holds no carrier: the blaster sends at about
// 38 kHz.
//
// The tick is what the blasters themselves count in: codes they learned store
// the 9 ms lead-in mark of NEC as 292 to 299 ticks and its 4.5 ms space as 144
// to 151. python-broadlink, which Home Assistant uses, scales by the inverse
// figure (a tick of 269/8192 ms, 32.84 us); codes written at that scale play
// 7.3 % short, too short for strict receivers.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "export/export_common.h"
#include "export/export_model.h"
#include "export/export_writer.h"
#include "ircode/base64.h"

namespace {

constexpr std::uint8_t kInfraredPacket = 0x26;
constexpr std::uint8_t kSentOnce = 0;  // the repeat count
// Ticks per microsecond: 269/8192.
constexpr std::uint64_t kTicksPerUsNumerator = 269;
constexpr std::uint64_t kTicksPerUsDenominator = 8192;
constexpr std::uint32_t kLongestOneByteTicks = 0xFF;
constexpr std::uint32_t kLongestTicks = 0xFFFF;
constexpr std::uint8_t kTwoByteTicksMark = 0x00;
constexpr std::size_t kMostDurationBytes = 0xFFFF;
// The blaster's carrier of about 38 kHz suits codes learned at these.
constexpr std::uint32_t kLowestSafeCarrierHz = 36000;
constexpr std::uint32_t kHighestSafeCarrierHz = 40000;

// Home Assistant's command and device names are free text: JSON keys that
// keep blanks and the labels' characters beyond ASCII.
const NameRules& kRules = kFreeTextNames;

// The duration in whole ticks, rounded to the nearest, at least one and at
// most what two bytes hold.
std::uint32_t Ticks(std::uint32_t durationUs) {
  const std::uint64_t scaled = std::uint64_t{durationUs} * kTicksPerUsNumerator;
  const std::uint64_t ticks = (scaled + kTicksPerUsDenominator / 2) / kTicksPerUsDenominator;
  if (ticks < 1) return 1;
  return ticks > kLongestTicks ? kLongestTicks : static_cast<std::uint32_t>(ticks);
}

std::vector<std::uint8_t> DurationBytes(const ExportSignal& signal) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t duration : signal.durationsUs) {
    const std::uint32_t ticks = Ticks(duration);
    if (ticks > kLongestOneByteTicks) {
      bytes.push_back(kTwoByteTicksMark);
      bytes.push_back(static_cast<std::uint8_t>(ticks >> 8));
    }
    bytes.push_back(static_cast<std::uint8_t>(ticks & 0xFF));
  }
  return bytes;
}

std::vector<std::uint8_t> Packet(const std::vector<std::uint8_t>& durationBytes) {
  std::vector<std::uint8_t> packet;
  packet.reserve(4 + durationBytes.size());
  packet.push_back(kInfraredPacket);
  packet.push_back(kSentOnce);
  packet.push_back(static_cast<std::uint8_t>(durationBytes.size() & 0xFF));
  packet.push_back(static_cast<std::uint8_t>(durationBytes.size() >> 8));
  packet.insert(packet.end(), durationBytes.begin(), durationBytes.end());
  return packet;
}

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20) {
      char escape[sizeof "\\u0000"];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(byte));
      json += escape;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string LeftOutReason(const ExportSignal& signal, std::size_t durationBytes) {
  const std::string common = ReasonNoFormatSends(signal);
  if (!common.empty()) return common;
  if (!(signal.carrierHz > 0)) {
    return "no carrier, but the blaster sends every code on one of about 38 kHz";
  }
  if (durationBytes > kMostDurationBytes) {
    return std::to_string(durationBytes) + " duration bytes, more than the " +
           std::to_string(kMostDurationBytes) + " of a Broadlink packet";
  }
  return "";
}

std::string CarrierWarning(const ExportSignal& signal) {
  const std::uint32_t hz = RoundedHz(signal.carrierHz);
  if (hz >= kLowestSafeCarrierHz && hz <= kHighestSafeCarrierHz) return "";
  return "carrier " + std::to_string(hz) + " Hz, outside " + std::to_string(kLowestSafeCarrierHz) +
         " to " + std::to_string(kHighestSafeCarrierHz) +
         " Hz: the blaster sends about 38 kHz, so the code may not work";
}

constexpr char kFileStart[] = "{\n  \"version\": 1,\n  \"data\": {";
constexpr char kDeviceEnd[] = "\n    }";

// The file as one text whose device names are filled in at the end; every
// device has an object, maybe empty.
class BroadlinkWriter : public OneFileWriter {
 public:
  explicit BroadlinkWriter(std::uint64_t limitBytes) : OneFileWriter(limitBytes, kFileStart) {}

 protected:
  bool WriteFiles(ExportFileSink& sink) override {
    std::vector<std::string> keys = devices_.Names(kRules);
    for (std::string& key : keys) key = JsonString(key);
    text_.Append(devices_.Count() == 0 ? "}\n}\n" : "\n  }\n}\n");
    return WriteFile(sink, keys);
  }

  void Render(const ExportDevice& device) override {
    std::vector<std::string> baseNames;
    std::vector<std::string> packets;
    for (const ExportSignal& signal : device.signals) {
      const std::vector<std::uint8_t> bytes = DurationBytes(signal);
      const std::string reason = LeftOutReason(signal, bytes.size());
      if (!reason.empty()) {
        Notes().AddMade([&] { return LeftOutNote(device, signal, kRules, reason); });
        continue;
      }
      const std::string warning = CarrierWarning(signal);
      if (!warning.empty()) {
        Notes().AddMade([&] { return CodeNote(device, signal, kRules, warning); });
      }
      baseNames.push_back(SignalBaseName(signal, kRules));
      packets.emplace_back();
      AppendBase64(Packet(bytes), packets.back());
    }
    const std::vector<std::string> names = UniqueNames(baseNames, kRules);
    // The key is the device's name in quotes, each character maybe escaped.
    const std::string open =
        std::string(devices_.Count() == 0 ? "\n" : ",\n") + "    " + kNameSlot + ": {";
    const std::size_t keyRoom = 2 * (DeviceBaseName(device, kRules).size() + kNameGrowthBytes) + 2;
    if (!Room(open.size() - 1 + keyRoom + sizeof kDeviceEnd - 1)) {
      LeaveOut(names.size());
      return;
    }
    text_.AppendWithSlot(open, devices_.Count());
    devices_.Add(device);
    std::size_t written = 0;
    for (; written < names.size(); ++written) {
      const std::string piece = std::string(written == 0 ? "\n" : ",\n") + "      " +
                                JsonString(names[written]) + ": \"" + packets[written] + "\"";
      if (!Room(piece.size())) {
        LeaveOut(names.size() - written);
        break;
      }
      text_.Append(piece);
    }
    CountWritten(written);
    text_.Append(written == 0 ? "}" : kDeviceEnd);
  }

 private:
  WrittenDevices devices_;
};

}  // namespace

std::unique_ptr<ExportWriter> NewBroadlinkWriter(std::uint64_t limitBytes) {
  return std::make_unique<BroadlinkWriter>(limitBytes);
}

ExportResult ExportBroadlink(const std::vector<ExportDevice>& devices) {
  return ExportWith(*NewBroadlinkWriter(), devices);
}
