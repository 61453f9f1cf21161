#pragma once
// The JSON listing: the walk's events as one JSON document, written as they
// come (through the tee, which counts the text listing of the same events:
// the two can never disagree).
#include <cstdint>
#include <string>
#include <vector>

#include "config/icon_reader.h"
#include "config/listing_sink.h"
#include "config/record_layout.h"
#include "output/json_writer.h"
#include "output/listing_writer.h"

// The version of the document's layout, raised with every change to it:
// 2 added the positions and sizes of frames and buttons, 3 whether the file
// was longer than the bytes read, 4 what the screen shows (icons, colours,
// fonts, button states, hidden panels), the header's fields, the timers and
// what other actions do, 5 the extended set's decodes and each code's best
// decode.
constexpr int kJsonListingVersion = 5;

class JsonListing : public ListingSink {
 public:
  // json: where the document goes (LF line ends); the file's name (UTF-8, as
  // given) and its image, which the document's file, header, timers, icons
  // and actions come from.
  JsonListing(ListingWriter& json, const ConfigImage& image, const std::string& fileName);

  void BeginList(const char* listName) override;
  void EndList() override;
  void BeginDevice(const DeviceEvent& device) override;
  void EndDevice() override;
  void BeginHardKey(const HardKeyEvent& key) override;
  void EndHardKey() override;
  void BeginPanel(const PanelEvent& panel) override;
  void EndPanel() override;
  void BeginFrame(const FrameEvent& frame) override;
  void EndFrame() override;
  void BeginButton(const ButtonEvent& button) override;
  void EndButton() override;
  void UnknownChild(const UnknownChildEvent& child) override;
  void OtherAction(const OtherActionEvent& action) override;
  void IrCode(const IrCodeEvent& code) override;
  void ReadError() override;
  void CycleFound(CycleKind kind, const char* listName, std::uint32_t address) override;
  void LimitReached(LimitKind kind) override;
  void EndListing() override;
  bool WantsDetails() const override { return true; }
  bool WantsExtendedDecodes() const override { return true; }
  // The icons met so far count already: their entries come at the end.
  std::uint64_t OwnBytes() const override {
    return writer_.Bytes() + json_.Buffered() + iconBytes_;
  }

 private:
  // An object open in the document, with the errors found at its place.
  struct Node {
    std::vector<std::string> errors;
    bool devicePanelsOpen = false;  // a device: its "panels" array is open
  };

  template <typename Begin>
  void Open(const char* children, const Begin& begin);
  void Close();
  void OpenPanels();
  void AddError(const std::string& message);
  void WriteIcon(std::uint32_t address);
  void NoteIcon(std::uint32_t address);

  ListingWriter& writer_;
  JsonWriter json_;
  const ConfigImage& image_;
  const RecordLayout& layout_;
  IconReader icons_;
  std::uint64_t iconBytes_ = 0;
  std::vector<Node> open_;
  const char* stopped_ = nullptr;
};

// The JSON of one IR code record with its decodes (a short form's among
// them) and, for a short form that breaks its form, why; as the listing
// writes it.
void AppendIrCodeJson(const IrCodeRecord& record, const Decode* decodes, std::size_t decodeCount,
                      const char* shortFormError, bool withAddress, std::string& out);

// The JSON of one decode, and of an IR code record, as values of a
// document.
void WriteDecodeJson(JsonWriter& json, const Decode& decode);
void WriteIrCodeJson(JsonWriter& json, const IrCodeRecord& record, const Decode* decodes,
                     std::size_t decodeCount, const char* shortFormError, bool withAddress);
