/*
 * Carries devices from single signals to finished files under a byte bound. DeviceCollector
 * buffers one device and hands it to ExportWriter::AddDevice, which renders it or, after a stop,
 * only counts its signals. Room does the byte accounting; the stop flag it sets is shared with the
 * collector and never cleared. SlottedText holds rendered text with gaps for names, which WriteTo
 * fills once all devices are in, so Finish comes last.
 */
#include "export/export_writer.h"

namespace {

// Kept for the end of the files once the export stops: the closing lines of
// the format and the comment that says where it stopped.
constexpr std::uint64_t kEndRoomBytes = 512;
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
constexpr std::uint64_t kBytesPerMiB = std::uint64_t{1} << 20;

// What a signal takes in memory while its device waits: the record, its
// durations, its texts and its decodes (about what each costs).
constexpr std::uint64_t kSignalRecordBytes = 256;
constexpr std::uint64_t kDecodeRecordBytes = 64;
constexpr std::uint64_t kDurationBytes = sizeof(std::uint32_t);

// An estimate: a 3-letter name, 68 durations and one decode, with no other texts, give 256 + 3 + 4
// * 68 + 64 = 595 bytes.
std::uint64_t FootprintOf(const ExportSignal& signal) {
  return kSignalRecordBytes + signal.name.size() + signal.unavailable.size() + signal.place.size() +
         signal.label.size() + signal.pronto.size() + kDurationBytes * signal.durationsUs.size() +
         kDecodeRecordBytes * signal.decodes.size();
}

std::string SizeText(std::uint64_t bytes) {
  if (bytes % kBytesPerMiB == 0) return std::to_string(bytes / kBytesPerMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

bool ExportFileCollector::BeginFile(const std::string& name) {
  files_.push_back({name, ""});
  return true;
}

bool ExportFileCollector::Write(const char* data, std::size_t size) {
  // Needs a BeginFile first, as back() on an empty list is undefined.
  files_.back().text.append(data, size);
  return true;
}

void ExportNotes::Add(std::string note) {
  if (kept_.size() < kMostNotes) {
    kept_.push_back(std::move(note));
  } else {
    ++more_;
  }
}

std::vector<std::string> ExportNotes::Lines() const {
  std::vector<std::string> lines = kept_;
  if (more_ > 0) lines.push_back("\xE2\x80\xA6 and " + std::to_string(more_) + " more");
  return lines;
}

std::string ExportWriter::StopText() const {
  if (!stopped_) return "";
  return "export stopped at " + SizeText(limitBytes_) + ", " + std::to_string(leftOut_) +
         (leftOut_ == 1 ? " code" : " codes") + " left out";
}

bool ExportWriter::Room(std::uint64_t bytes) {
  if (stopped_) return false;
  // The reserve is tested but not added to bytes_. With a bound of 1048576, pieces may add up to
  // 1048064; one byte more stops the export, and even a smaller piece is refused after that.
  if (bytes_ + bytes + kEndRoomBytes > limitBytes_) {
    stopped_ = true;
    return false;
  }
  bytes_ += bytes;
  return true;
}

void ExportWriter::AddDevice(const ExportDevice& device) {
  if (stopped_) {
    LeaveOut(device.signals.size());
  } else {
    Render(device);
  }
}

ExportSummary SummaryOf(const ExportWriter& writer) {
  return {writer.Notes().Lines(), writer.StopText(), !writer.HoldsCode()};
}

void DeviceCollector::BeginDevice(const std::string& list, const std::string& name) {
  // Hands over a device still open, so only the last one needs its own EndDevice call to reach the
  // writer.
  EndDevice();
  device_ = {list, name, {}};
  footprint_ = 0;
  open_ = true;
}

void DeviceCollector::AddSignal(ExportSignal signal) {
  if (!open_ || !Taking()) {
    LeaveOutSignal();
    return;
  }
  footprint_ += FootprintOf(signal);
  if (writer_.Bytes() + footprint_ > writer_.LimitBytes()) {
    // The device so far goes out, and the export ends with it.
    LeaveOutSignal();
    // Must come before Stop: AddDevice on a stopped writer would count these signals as left out
    // instead of rendering them.
    EndDevice();
    writer_.Stop();
    return;
  }
  device_.signals.push_back(std::move(signal));
}

void DeviceCollector::EndDevice() {
  if (!open_) return;
  open_ = false;
  writer_.AddDevice(device_);
  device_ = ExportDevice{};
}

std::string& SlottedText::ChunkFor(std::size_t size) {
  // Keeps each appended text within one chunk. The second size test matters for BeginPiece, which
  // asks for 0 bytes and would otherwise go on filling a chunk of exactly 1 MiB. The returned
  // reference lasts only until another chunk is added.
  if (chunks_.empty() || chunks_.back().size() + size > kChunkBytes ||
      chunks_.back().size() >= kChunkBytes) {
    chunks_.emplace_back();
    chunks_.back().reserve(size > kChunkBytes ? size : kChunkBytes);
  }
  return chunks_.back();
}

void SlottedText::Append(const std::string& text) { ChunkFor(text.size()).append(text); }

void SlottedText::AppendWithSlot(const std::string& text, std::size_t id) {
  const std::size_t at = text.find(kNameSlot);
  std::string& chunk = ChunkFor(text.size());
  chunk.append(text, 0, at);
  // The mark is not stored: "a", mark, "b" in an empty chunk becomes "ab" with offset 1.
  slots_.push_back({chunks_.size() - 1, chunk.size(), id});
  chunk.append(text, at + 1, std::string::npos);
}

std::string& SlottedText::BeginPiece() {
  std::string& chunk = ChunkFor(0);
  pieceStart_ = chunk.size();
  return chunk;
}

void SlottedText::EndPieceWithSlot(std::size_t id) {
  std::string& chunk = chunks_.back();
  const std::size_t at = chunk.find(kNameSlot, pieceStart_);
  chunk.erase(at, 1);
  slots_.push_back({chunks_.size() - 1, at, id});
}

bool SlottedText::WriteTo(ExportFileSink& sink, const std::vector<std::string>& names) const {
  std::size_t next = 0;
  for (std::size_t c = 0; c < chunks_.size(); ++c) {
    const std::string& chunk = chunks_[c];
    std::size_t at = 0;
    // Slots were recorded in text order, so next runs once through them across all chunks. For
    // "ab" with a slot at 1 and the name "TV", the sink gets "a", "TV", "b". names must cover
    // every id used.
    for (; next < slots_.size() && slots_[next].chunk == c; ++next) {
      const Slot& slot = slots_[next];
      const std::string& name = names[slot.id];
      if (!sink.Write(chunk.data() + at, slot.offset - at) ||
          !sink.Write(name.data(), name.size())) {
        return false;
      }
      at = slot.offset;
    }
    if (!sink.Write(chunk.data() + at, chunk.size() - at)) return false;
  }
  return true;
}

OneFileWriter::OneFileWriter(std::uint64_t limitBytes, const std::string& start)
    : ExportWriter(limitBytes) {
  text_.Append(start);
  // A start that does not fit leaves the writer stopped from the beginning, so devices are only
  // counted.
  Room(start.size());
}

bool OneFileWriter::WriteFile(ExportFileSink& sink, const std::vector<std::string>& names,
                              const std::function<bool(ExportFileSink&)>& head) const {
  return sink.BeginFile("") && (!head || head(sink)) && text_.WriteTo(sink, names) &&
         sink.EndFile();
}

std::vector<std::string> WrittenDevices::Names(const NameRules& rules) const {
  std::vector<const ExportDevice*> devices;
  for (const ExportDevice& device : devices_) devices.push_back(&device);
  return DeviceNames(devices, rules);
}

ExportResult ExportWith(ExportWriter& writer, const std::vector<ExportDevice>& devices) {
  for (const ExportDevice& device : devices) writer.AddDevice(device);
  ExportFileCollector files;
  writer.Finish(files);
  return {std::move(files.Files()), writer.Notes().Lines()};
}
