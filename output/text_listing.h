#pragma once
// The text listing: the walk's events written as the tool has always written
// them; with extended decodes (--extended), each code's line also shows
// those of the extended set, after the others and before its carrier.
// Through a writer that only counts, a code's dump is counted, not written.
#include <cstdint>
#include <string>

#include "config/listing_sink.h"
#include "output/listing_writer.h"

// A checked read past the loaded bytes, as the listing reports it.
constexpr char kReadError[] = "Error in address";

class TextListing : public ListingSink {
 public:
  explicit TextListing(ListingWriter& writer, bool extended = false)
      : writer_(writer), text_(writer.Text()), extended_(extended) {}

  void BeginDevice(const DeviceEvent& device) override;
  void BeginHardKey(const HardKeyEvent& key) override;
  void BeginPanel(const PanelEvent& panel) override;
  void BeginButton(const ButtonEvent& button) override;
  void UnknownChild(const UnknownChildEvent& child) override;
  void IrCode(const IrCodeEvent& code) override;
  void ReadError() override;
  void CycleFound(CycleKind kind, const char* listName, std::uint32_t address) override;
  void LimitReached(LimitKind kind) override;
  void EndListing() override;
  bool WantsExtendedDecodes() const override { return extended_; }

 private:
  ListingWriter& writer_;
  std::string& text_;
  bool extended_;
};

// The label in double quotes (a glyph by its name), or the error that stands
// in its place for an address past the file; the failed reads of its field
// before it.
void AppendLabelText(const LabelRead& label, std::string& text);

// "Inconsistent lengths: ..." of a learned code whose size disagrees with its
// pair counts, without its line end.
void AppendInconsistentLengths(const IrCodeRecord& record, std::string& text);

// The message of a link that comes back, and of a limit that stopped the
// walk, without the line ends and tab that place them in the listing.
void AppendCycleMessage(CycleKind kind, const char* listName, std::uint32_t address,
                        std::string& text);
const char* LimitMessage(LimitKind kind);

// The whole text of one IR code: its name, decodes and carrier, and its dump.
// The extended set's decodes are shown only with extended.
void AppendIrCodeText(const IrCodeEvent& code, std::string& text, bool extended = false);

// The part of a learned code's line after its name: its decodes and the
// carrier, up to and including the line end after the carrier.
void AppendDecodesAndCarrier(const IrCodeRecord& record, const Decode* decodes,
                             std::size_t decodeCount, std::string& text, bool extended = false);

// The decodes' pieces of the line, the extended set's only with extended.
void AppendDecodePieces(const Decode* decodes, std::size_t decodeCount, std::string& text,
                        bool extended);
