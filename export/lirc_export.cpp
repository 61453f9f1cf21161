// lircd.conf of raw codes. Each remote holds the codes of one device and one
// carrier; a raw code lists its durations in microseconds, pulse first and
// ending with a pulse, and LIRC sends the remote's gap after it. So the final
// space of every code is dropped and the gap is the longest of them.
#include <algorithm>
#include <cstdint>
#include <map>

#include "export/export_common.h"
#include "export/export_model.h"
#include "export/export_writer.h"

namespace {

// LIRC's drivers carry a duration in 24 bits, and it cannot send one of 0.
constexpr std::uint32_t kLongestDurationUs = 0xFFFFFF;
constexpr std::size_t kDurationsPerLine = 8;
constexpr int kRelativeToleranceEps = 30;  // percent
constexpr int kAbsoluteToleranceAepsUs = 100;

// LIRC reads names up to a blank and a line from '#' on as a comment; it
// finds remotes and buttons whatever their letter case.
const NameRules kRules{false, "#", true, false, 0};

// The codes of one device at one carrier.
struct RemoteBlock {
  std::uint32_t frequencyHz = 0;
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

std::string LeftOutReason(const ExportSignal& signal) {
  const std::string common = ReasonNoFormatSends(signal);
  if (!common.empty()) return common;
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
  std::map<std::uint32_t, std::size_t> blockOfFrequency;
  for (std::size_t k = 0; k < exported.size(); ++k) {
    const std::uint32_t hz = RoundedHz(device.signals[exported[k]].carrierHz);
    const auto found = blockOfFrequency.emplace(hz, arranged.blocks.size());
    if (found.second) arranged.blocks.push_back({hz, {}, {}});
    RemoteBlock& block = arranged.blocks[found.first->second];
    block.signalIndices.push_back(exported[k]);
    block.buttonNames.push_back(names[k]);
  }
  return arranged;
}

void AppendRemote(std::string& text, const std::string& remoteName, const ExportDevice& device,
                  const RemoteBlock& block) {
  std::uint32_t gapUs = 0;
  for (std::size_t i : block.signalIndices) {
    const ExportSignal& signal = device.signals[i];
    if (HasFinalSpace(signal)) gapUs = std::max(gapUs, signal.durationsUs.back());
  }
  text += "\nbegin remote\n  name  " + remoteName + "\n  flags RAW_CODES\n  eps   " +
          std::to_string(kRelativeToleranceEps) + "\n  aeps  " +
          std::to_string(kAbsoluteToleranceAepsUs) + "\n  frequency " +
          std::to_string(block.frequencyHz) + "\n  gap   " + std::to_string(gapUs) +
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

constexpr char kHeader[] = "# Raw infrared codes: a remote per device and carrier.\n";

// The file as one text whose remote names are filled in at the end: a
// device's first remote has the device's name, the others that name with
// _2, _3... where free in the file.
class LircWriter : public OneFileWriter {
 public:
  explicit LircWriter(std::uint64_t limitBytes) : OneFileWriter(limitBytes, kHeader) {}

  bool Finish(ExportFileSink& sink) override {
    const std::vector<std::string> deviceNames = devices_.Names(kRules);
    std::vector<std::string> remoteBases;
    for (std::size_t i = 0; i < deviceNames.size(); ++i) {
      remoteBases.insert(remoteBases.end(), remoteCounts_[i], deviceNames[i]);
    }
    const std::vector<std::string> remoteNames = UniqueNames(remoteBases, kRules);
    if (Stopped()) text_.Append("\n# " + StopText() + "\n");
    return WriteFile(sink, remoteNames);
  }

 protected:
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
    const std::size_t nameRoom = DeviceBaseName(device, kRules).size() + kNameGrowthBytes;
    std::size_t remotes = 0;
    for (const RemoteBlock& block : arranged.blocks) {
      AppendRemote(text_.BeginPiece(), std::string(1, kNameSlot), device, block);
      if (!Room(text_.PieceSize() - 1 + nameRoom)) {
        text_.DropPiece();
        LeaveOut(sendable);
        break;
      }
      text_.EndPieceWithSlot(remoteSlots_++);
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
  LircWriter writer(kExportLimitBytes);
  return ExportWith(writer, devices);
}
