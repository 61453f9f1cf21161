// lircd.conf of raw codes. Each remote holds the codes of one device and one
// carrier; a raw code lists its durations in microseconds, pulse first and
// ending with a pulse, and LIRC sends the remote's gap after it. So the final
// space of every code is dropped and the gap is the longest of them.
#include <algorithm>
#include <cstdint>
#include <map>

#include "export/export_common.h"
#include "export/export_model.h"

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

}  // namespace

ExportResult ExportLirc(const std::vector<ExportDevice>& devices) {
  ExportResult result;
  std::vector<LircDevice> arranged;
  std::vector<const ExportDevice*> named;
  for (const ExportDevice& device : devices) {
    arranged.push_back(Arrange(device, result.notes));
    if (!arranged.back().blocks.empty()) named.push_back(&device);
  }

  // A device's first remote has the device's name, the others that name
  // with _2, _3... where free in the file.
  const std::vector<std::string> deviceNames = DeviceNames(named, kRules);
  std::vector<std::string> remoteBases;
  std::size_t nextDevice = 0;
  for (const LircDevice& device : arranged) {
    if (device.blocks.empty()) continue;
    remoteBases.insert(remoteBases.end(), device.blocks.size(), deviceNames[nextDevice++]);
  }
  const std::vector<std::string> remoteNames = UniqueNames(remoteBases, kRules);

  std::string text = "# Raw infrared codes: a remote per device and carrier.\n";
  std::size_t nextRemote = 0;
  for (const LircDevice& device : arranged) {
    if (!device.comments.empty()) text += "\n";
    for (const std::string& comment : device.comments) text += "# " + comment + "\n";
    for (const RemoteBlock& block : device.blocks) {
      AppendRemote(text, remoteNames[nextRemote++], *device.device, block);
    }
  }
  result.files.push_back({"", std::move(text)});
  return result;
}
