// lircd.conf of raw codes. A raw code lists its durations in microseconds,
// pulse first and ending with a pulse, and LIRC sends the remote's one gap
// after it, also between the copies of a held key. So the final space of
// every code is dropped, and each remote holds the codes of one device and
// one carrier whose final spaces the gap comes close to: the gap is the
// smallest of them and within a tenth of every one.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "export/export_common.h"
#include "export/export_model.h"
#include "export/export_writer.h"

namespace {

// LIRC's drivers carry a duration in 24 bits, and it cannot send one of 0.
constexpr std::uint32_t kLongestDurationUs = 0xFFFFFF;
constexpr std::size_t kDurationsPerLine = 8;
constexpr int kRelativeToleranceEps = 30;  // percent
constexpr int kAbsoluteToleranceAepsUs = 100;
// A remote's gap fits a code whose final space it shortens by at most a
// tenth: gap >= final space x 9/10.
constexpr std::uint64_t kGapFitNumerator = 9;
constexpr std::uint64_t kGapFitDenominator = 10;
// lircd takes no gap of 0: codes that end without a final space wait 1 us.
constexpr std::uint32_t kShortestGapUs = 1;

// LIRC reads names up to a blank and a line from '#' on as a comment; it
// finds remotes and buttons whatever their letter case.
const NameRules kRules{false, "#", true, false, 0};

// The codes of one device at one carrier with final spaces close to its gap.
struct RemoteBlock {
  std::uint32_t frequencyHz = 0;
  std::uint32_t gapUs = 0;
  std::vector<std::size_t> signalIndices;
  std::vector<std::string> buttonNames;
};

struct LircDevice {
  const ExportDevice* device = nullptr;
  std::vector<std::string> comments;
  std::vector<RemoteBlock> blocks;
};

bool HasFinalSpace(const ExportSignal& signal) { return signal.durationsUs.size() % 2 == 0; }

std::size_t SentDurations(const ExportSignal& signal) {
  return signal.durationsUs.size() - (HasFinalSpace(signal) ? 1 : 0);
}

std::uint32_t FinalSpace(const ExportSignal& signal) {
  return HasFinalSpace(signal) ? signal.durationsUs.back() : 0;
}

// Each final space's gap. Taken from the shortest up, the final spaces fall
// into groups: a group starts at the first final space that the gap of the
// group before does not fit, and that final space is its gap. So no code
// waits longer than its own final space, and the groups are as few as can be.
std::map<std::uint32_t, std::uint32_t> GapsOfFinalSpaces(
    const std::set<std::uint32_t>& finalSpaces) {
  std::map<std::uint32_t, std::uint32_t> gapOf;
  std::uint32_t gap = 0;
  bool first = true;
  for (std::uint32_t finalSpace : finalSpaces) {
    const bool fits = !first && std::uint64_t{gap} * kGapFitDenominator >=
                                    std::uint64_t{finalSpace} * kGapFitNumerator;
    if (!fits) gap = finalSpace;
    first = false;
    gapOf[finalSpace] = gap;
  }
  return gapOf;
}

std::string LeftOutReason(const ExportSignal& signal) {
  const std::string common = ReasonNoFormatSends(signal);
  if (!common.empty()) return common;
  if (!(signal.carrierHz > 0)) {
    return "no carrier, but LIRC reads frequency 0 as its default and sends 38 kHz";
  }
  for (std::size_t i = 0; i < signal.durationsUs.size(); ++i) {
    const std::uint32_t duration = signal.durationsUs[i];
    if (duration == 0 && i < SentDurations(signal)) {
      return "a duration of 0 \xC2\xB5s, which LIRC cannot send";
    }
    if (duration > kLongestDurationUs) {
      return "a duration of " + std::to_string(duration) + " \xC2\xB5s, longer than the " +
             std::to_string(kLongestDurationUs) + " \xC2\xB5s LIRC carries";
    }
  }
  return "";
}

LircDevice Arrange(const ExportDevice& device, std::vector<std::string>& notes) {
  LircDevice arranged{&device, {}, {}};
  std::vector<std::size_t> exported;
  std::vector<std::string> baseNames;
  for (std::size_t i = 0; i < device.signals.size(); ++i) {
    const ExportSignal& signal = device.signals[i];
    const std::string reason = LeftOutReason(signal);
    if (reason.empty()) {
      exported.push_back(i);
      baseNames.push_back(SignalBaseName(signal, kRules));
    } else {
      notes.push_back(LeftOutNote(device, signal, kRules, reason));
      arranged.comments.push_back(notes.back());
    }
  }
  // Button names are unique within the device, over all its remotes.
  const std::vector<std::string> names = UniqueNames(baseNames, kRules);
  std::map<std::uint32_t, std::set<std::uint32_t>> finalSpacesAt;
  for (std::size_t i : exported) {
    const ExportSignal& signal = device.signals[i];
    finalSpacesAt[RoundedHz(signal.carrierHz)].insert(FinalSpace(signal));
  }
  std::map<std::uint32_t, std::map<std::uint32_t, std::uint32_t>> gapsAt;
  for (const auto& [hz, finalSpaces] : finalSpacesAt) gapsAt[hz] = GapsOfFinalSpaces(finalSpaces);
  // The remotes in the order of their first codes.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> blockOf;
  for (std::size_t k = 0; k < exported.size(); ++k) {
    const ExportSignal& signal = device.signals[exported[k]];
    const std::uint32_t hz = RoundedHz(signal.carrierHz);
    const std::uint32_t gap = gapsAt[hz][FinalSpace(signal)];
    const auto found = blockOf.emplace(std::make_pair(hz, gap), arranged.blocks.size());
    if (found.second) arranged.blocks.push_back({hz, std::max(gap, kShortestGapUs), {}, {}});
    RemoteBlock& block = arranged.blocks[found.first->second];
    block.signalIndices.push_back(exported[k]);
    block.buttonNames.push_back(names[k]);
  }
  return arranged;
}

void AppendRemote(std::string& text, const std::string& remoteName, const ExportDevice& device,
                  const RemoteBlock& block) {
  text += "\nbegin remote\n  name  " + remoteName + "\n  flags RAW_CODES\n  eps   " +
          std::to_string(kRelativeToleranceEps) + "\n  aeps  " +
          std::to_string(kAbsoluteToleranceAepsUs) + "\n  frequency " +
          std::to_string(block.frequencyHz) + "\n  gap   " + std::to_string(block.gapUs) +
          "\n  begin raw_codes\n";
  for (std::size_t k = 0; k < block.signalIndices.size(); ++k) {
    const ExportSignal& signal = device.signals[block.signalIndices[k]];
    text += "    name " + block.buttonNames[k] + "\n";
    const std::size_t count = SentDurations(signal);
    for (std::size_t i = 0; i < count; ++i) {
      text += i % kDurationsPerLine == 0 ? "      " : " ";
      text += std::to_string(signal.durationsUs[i]);
      if (i % kDurationsPerLine == kDurationsPerLine - 1 || i + 1 == count) text += "\n";
    }
  }
  text += "  end raw_codes\nend remote\n";
}

constexpr char kHeader[] = "# Raw infrared codes: a remote per device, carrier and gap.\n";
constexpr char kIndexStart[] = "#   ";
constexpr char kIndexSeparator[] = ": ";

// The file as one text whose remote names are filled in at the end: a
// device's first remote has the device's name, the others that name with
// _2, _3... where free in the file. At the top, which device each remote
// comes from.
class LircWriter : public OneFileWriter {
 public:
  explicit LircWriter(std::uint64_t limitBytes) : OneFileWriter(limitBytes, "") {
    Room(sizeof kHeader - 1);
  }

 protected:
  bool WriteFiles(ExportFileSink& sink) override {
    const std::vector<std::string> deviceNames = devices_.Names(kRules);
    std::vector<std::string> remoteBases;
    for (std::size_t i = 0; i < deviceNames.size(); ++i) {
      remoteBases.insert(remoteBases.end(), remoteCounts_[i], deviceNames[i]);
    }
    const std::vector<std::string> remoteNames = UniqueNames(remoteBases, kRules);
    if (Stopped()) text_.Append("\n# " + StopText() + "\n");
    return WriteFile(sink, remoteNames, [&](ExportFileSink& file) {
      if (!file.Write(kHeader, sizeof kHeader - 1)) return false;
      std::size_t remote = 0;
      for (std::size_t d = 0; d < deviceNames.size(); ++d) {
        const std::string note = kIndexSeparator + DeviceNote(devices_.At(d), kRules) + "\n";
        for (std::size_t k = 0; k < remoteCounts_[d]; ++k) {
          const std::string line = kIndexStart + remoteNames[remote++] + note;
          if (!file.Write(line.data(), line.size())) return false;
        }
      }
      return true;
    });
  }

  void Render(const ExportDevice& device) override {
    std::vector<std::string> notes;
    const LircDevice arranged = Arrange(device, notes);
    for (std::string& note : notes) Notes().Add(std::move(note));
    std::string comments;
    if (!arranged.comments.empty()) comments += "\n";
    for (const std::string& comment : arranged.comments) comments += "# " + comment + "\n";
    std::uint64_t sendable = 0;
    for (const RemoteBlock& block : arranged.blocks) sendable += block.signalIndices.size();
    if (!Room(comments.size())) {
      LeaveOut(sendable);
      return;
    }
    text_.Append(comments);
    // The remote's name, in its block and in its line at the top.
    const std::size_t nameRoom = DeviceBaseName(device, kRules).size() + kNameGrowthBytes;
    const std::size_t indexRoom = sizeof kIndexStart - 1 + nameRoom + sizeof kIndexSeparator - 1 +
                                  DeviceNote(device, kRules).size() + 1;
    std::size_t remotes = 0;
    for (const RemoteBlock& block : arranged.blocks) {
      AppendRemote(text_.BeginPiece(), std::string(1, kNameSlot), device, block);
      if (!Room(text_.PieceSize() - 1 + nameRoom + indexRoom)) {
        text_.DropPiece();
        LeaveOut(sendable);
        break;
      }
      text_.EndPieceWithSlot(remoteSlots_++);
      CountWritten(block.signalIndices.size());
      sendable -= block.signalIndices.size();
      ++remotes;
    }
    if (remotes == 0) return;
    devices_.Add(device);
    remoteCounts_.push_back(remotes);
  }

 private:
  WrittenDevices devices_;  // those with a remote
  std::vector<std::size_t> remoteCounts_;
  std::size_t remoteSlots_ = 0;
};

}  // namespace

std::unique_ptr<ExportWriter> NewLircWriter(std::uint64_t limitBytes) {
  return std::make_unique<LircWriter>(limitBytes);
}

ExportResult ExportLirc(const std::vector<ExportDevice>& devices) {
  return ExportWith(*NewLircWriter(), devices);
}
