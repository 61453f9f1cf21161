#pragma once
// The one place where the text listing's size is counted: the tee hands
// every event of the walk to a text listing and to the format's sink, and the
// walk asks the tee for the text's bytes. For a format other than the text
// the text listing is only counted (its bytes go nowhere, its dumps are not
// even formatted), as it would reach its file on this platform.
#include <cstdint>
#include <memory>

#include "config/listing_sink.h"
#include "output/listing.h"
#include "output/listing_writer.h"
#include "output/text_listing.h"

class ListingTee : public MeasuredListing {
 public:
  // The text listing itself, written through text (with the extended
  // set's decodes where asked, counted as written); with a format, every
  // event goes on to it too.
  explicit ListingTee(ListingWriter& text, ListingSink* format = nullptr,
                      bool extendedText = false);
  // The format's sink, beside a text listing that is only counted, with
  // the line ends given (the exports have always counted LF line ends).
  explicit ListingTee(ListingSink& format, bool crlfLineEnds = kTextLineEndsCrLf);
  ~ListingTee() override;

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
  bool WantsDetails() const override { return format_ != nullptr && format_->WantsDetails(); }
  bool WantsExtendedDecodes() const override {
    return text_.WantsExtendedDecodes() || (format_ != nullptr && format_->WantsExtendedDecodes());
  }
  std::uint64_t TextBytes() const override { return writer_.Bytes(); }
  std::uint64_t OwnBytes() const override { return format_ != nullptr ? format_->OwnBytes() : 0; }

 private:
  std::unique_ptr<ListingWriter> counter_;
  ListingWriter& writer_;
  TextListing text_;
  ListingSink* format_;
};
