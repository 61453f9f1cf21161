#pragma once
// What the export writers share: where their files go, their notes, and the
// bound on an export's size. A writer takes the devices one at a time and
// keeps only what it has rendered of them; the names that depend on every
// device (a device's own, a LIRC remote's) are filled in when the files are
// written at the end.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/export_model.h"
#include "export/export_names.h"

// An export's own output stops here, as the listing stops at its bound.
constexpr std::uint64_t kExportLimitBytes = std::uint64_t{64} << 20;
// Notes shown one by one; those after them are only counted.
constexpr std::size_t kMostNotes = 100;

// Where the files of an export go, each written whole before the next.
class ExportFileSink {
 public:
  virtual ~ExportFileSink() = default;
  // name: the file's name in the export's folder (Flipper), "" for the
  // formats of one file. Each returns false after a failure.
  virtual bool BeginFile(const std::string& name) = 0;
  virtual bool Write(const char* data, std::size_t size) = 0;
  virtual bool EndFile() = 0;
};

// Keeps the files in memory.
class ExportFileCollector : public ExportFileSink {
 public:
  bool BeginFile(const std::string& name) override;
  bool Write(const char* data, std::size_t size) override;
  bool EndFile() override { return true; }
  std::vector<ExportFile>& Files() { return files_; }

 private:
  std::vector<ExportFile> files_;
};

// The notes of an export: the first kMostNotes, then only their number.
class ExportNotes {
 public:
  void Add(std::string note);
  // Adds the note that make() returns, made only while notes are shown.
  template <typename Make>
  void AddMade(const Make& make) {
    if (kept_.size() < kMostNotes) {
      kept_.push_back(make());
    } else {
      ++more_;
    }
  }
  // The notes kept, then "… and N more" when there were more.
  std::vector<std::string> Lines() const;

 private:
  std::vector<std::string> kept_;
  std::uint64_t more_ = 0;
};

// A writer of one export format. Each piece it renders must fit under its
// bound (Room); the first that does not stops the export there, and every
// code not written from then on is counted as left out.
class ExportWriter {
 public:
  explicit ExportWriter(std::uint64_t limitBytes) : limitBytes_(limitBytes) {}
  virtual ~ExportWriter() = default;
  ExportWriter(const ExportWriter&) = delete;
  ExportWriter& operator=(const ExportWriter&) = delete;

  // One device with all its signals; once this returns they may go. After
  // a stop its signals are only counted.
  void AddDevice(const ExportDevice& device);
  // Writes the files with their names filled in; false when the sink failed.
  // An export that holds no code writes no file at all.
  bool Finish(ExportFileSink& sink) { return !HoldsCode() || WriteFiles(sink); }
  // Whether the export holds a code the format can hold, or stopped at its
  // bound (its files then say so). An export of none has nothing to write:
  // an LIRC file without a remote is one lircd rejects.
  bool HoldsCode() const { return codesWritten_ > 0 || stopped_; }

  // Whether the signals carry their place, label and words: only the
  // formats that show them keep them in memory.
  virtual bool WantsCodeText() const { return false; }

  // Stops the export where it is (its codes from here on are left out).
  void Stop() { stopped_ = true; }
  void LeaveOut(std::uint64_t codes) { leftOut_ += codes; }
  bool Stopped() const { return stopped_; }
  // The bytes written or promised so far, at most the bound.
  std::uint64_t Bytes() const { return bytes_; }
  std::uint64_t LimitBytes() const { return limitBytes_; }
  ExportNotes& Notes() { return notes_; }
  const ExportNotes& Notes() const { return notes_; }
  // "export stopped at 64 MiB, N codes left out", or "" when it did not stop.
  std::string StopText() const;

 protected:
  // Renders a device while the export has not stopped.
  virtual void Render(const ExportDevice& device) = 0;
  // Writes the files of an export that holds a code.
  virtual bool WriteFiles(ExportFileSink& sink) = 0;
  // Counts codes rendered into the files.
  void CountWritten(std::uint64_t codes) { codesWritten_ += codes; }
  // Whether the given bytes still fit, with room kept for the end of the
  // files; when they do not, the export stops.
  bool Room(std::uint64_t bytes);

 private:
  const std::uint64_t limitBytes_;
  std::uint64_t bytes_ = 0;
  bool stopped_ = false;
  std::uint64_t leftOut_ = 0;
  std::uint64_t codesWritten_ = 0;
  ExportNotes notes_;
};

// What an export said besides its files: the notes as shown, its stop, and
// whether it had nothing to write.
struct ExportSummary {
  std::vector<std::string> notes;
  std::string stopped;  // the writer's StopText()
  bool noCode = false;  // it holds no code the format can hold: no file was written
};
ExportSummary SummaryOf(const ExportWriter& writer);

// Gathers one device at a time for a writer. The signals of a device wait
// here until it ends; they take memory too, so a device whose signals would
// outgrow what is left of the bound is cut there, and the export stops.
class DeviceCollector {
 public:
  explicit DeviceCollector(ExportWriter& writer) : writer_(writer) {}

  void BeginDevice(const std::string& list, const std::string& name);
  // False once the export has stopped: signals are then only counted.
  bool Taking() const { return !writer_.Stopped(); }
  bool WantsCodeText() const { return writer_.WantsCodeText(); }
  void AddSignal(ExportSignal signal);
  // A signal met after the export stopped, or one not looked at.
  void LeaveOutSignal() { writer_.LeaveOut(1); }
  void EndDevice();

 private:
  ExportWriter& writer_;
  ExportDevice device_;
  bool open_ = false;
  std::uint64_t footprint_ = 0;
};

// Room a name slot keeps beyond its base name: "LIST_" before it and "_N"
// suffixes after it, twice over for a LIRC remote of a numbered device.
constexpr std::size_t kNameGrowthBytes = 32;
// Marks the place of a name in a piece given to SlottedText.
constexpr char kNameSlot = '\x01';

// Text put together device by device, with slots for the names that are
// only known at the end.
class SlottedText {
 public:
  void Append(const std::string& text);
  // The text holds kNameSlot once: it is written as names[id].
  void AppendWithSlot(const std::string& text, std::size_t id);
  // A piece rendered in place, so that a large one is not copied: append to
  // the string BeginPiece returns, then end it with EndPieceWithSlot (the
  // piece holds kNameSlot once) or take it back with DropPiece.
  std::string& BeginPiece();
  std::size_t PieceSize() const { return chunks_.back().size() - pieceStart_; }
  void EndPieceWithSlot(std::size_t id);
  void DropPiece() { chunks_.back().resize(pieceStart_); }
  bool WriteTo(ExportFileSink& sink, const std::vector<std::string>& names) const;

 private:
  struct Slot {
    std::size_t chunk;
    std::size_t offset;
    std::size_t id;
  };
  std::string& ChunkFor(std::size_t size);

  // In blocks, so that a large text grows without being copied.
  std::vector<std::string> chunks_;
  std::vector<Slot> slots_;
  std::size_t pieceStart_ = 0;
};

// A writer of one file, put together as a text with slots for the names.
class OneFileWriter : public ExportWriter {
 protected:
  // start: the file's first lines, before any device.
  OneFileWriter(std::uint64_t limitBytes, const std::string& start);
  // The file, with names[id] in each slot id, after what head writes (lines
  // that can only be made at the end).
  bool WriteFile(ExportFileSink& sink, const std::vector<std::string>& names,
                 const std::function<bool(ExportFileSink&)>& head = {}) const;

  SlottedText text_;
};

// The devices an export has written, by their list and name alone: the
// names that depend on all of them are given at the end.
class WrittenDevices {
 public:
  void Add(const ExportDevice& device) { devices_.push_back({device.list, device.name, {}}); }
  std::size_t Count() const { return devices_.size(); }
  const ExportDevice& At(std::size_t index) const { return devices_[index]; }
  std::vector<std::string> Names(const NameRules& rules) const;

 private:
  std::vector<ExportDevice> devices_;
};

// The devices given, through the writer, as files in memory.
ExportResult ExportWith(ExportWriter& writer, const std::vector<ExportDevice>& devices);

std::unique_ptr<ExportWriter> NewFlipperWriter(std::uint64_t limitBytes = kExportLimitBytes);
std::unique_ptr<ExportWriter> NewLircWriter(std::uint64_t limitBytes = kExportLimitBytes);
std::unique_ptr<ExportWriter> NewBroadlinkWriter(std::uint64_t limitBytes = kExportLimitBytes);
std::unique_ptr<ExportWriter> NewCsvWriter(std::uint64_t limitBytes = kExportLimitBytes);
std::unique_ptr<ExportWriter> NewEsphomeWriter(std::uint64_t limitBytes = kExportLimitBytes);
