/*
 * Passes each event of the walk to the text listing and, where there is one, to the format's sink.
 * Both constructors leave writer_ on the writer that the text listing uses, which is where
 * TextBytes gets its count.
 */
#include "output/listing_tee.h"

// counter_ stays null here: the writer is the caller's and must outlive the tee.
ListingTee::ListingTee(ListingWriter& text, ListingSink* format, bool extendedText)
    : writer_(text), text_(text, extendedText), format_(format) {}

// Members are initialised in the order the class declares them, so counter_ has to stay declared
// before writer_ and text_, which both dereference it.
ListingTee::ListingTee(ListingSink& format, bool crlfLineEnds)
    : counter_(std::make_unique<ListingWriter>(crlfLineEnds)),
      writer_(*counter_),
      text_(*counter_),
      format_(&format) {}

ListingTee::~ListingTee() = default;

// Each event reaches the text listing first, then the format.
#define CFGSHOW_TEE(call)                  \
  do {                                     \
    text_.call;                            \
    if (format_ != nullptr) format_->call; \
  } while (false)

// The macro pastes the whole call after each receiver, so its arguments are evaluated twice; they
// should stay plain parameters without side effects.
void ListingTee::BeginList(const char* listName) { CFGSHOW_TEE(BeginList(listName)); }
void ListingTee::EndList() { CFGSHOW_TEE(EndList()); }
void ListingTee::BeginDevice(const DeviceEvent& device) { CFGSHOW_TEE(BeginDevice(device)); }
void ListingTee::EndDevice() { CFGSHOW_TEE(EndDevice()); }
void ListingTee::BeginHardKey(const HardKeyEvent& key) { CFGSHOW_TEE(BeginHardKey(key)); }
void ListingTee::EndHardKey() { CFGSHOW_TEE(EndHardKey()); }
void ListingTee::BeginPanel(const PanelEvent& panel) { CFGSHOW_TEE(BeginPanel(panel)); }
void ListingTee::EndPanel() { CFGSHOW_TEE(EndPanel()); }
void ListingTee::BeginFrame(const FrameEvent& frame) { CFGSHOW_TEE(BeginFrame(frame)); }
void ListingTee::EndFrame() { CFGSHOW_TEE(EndFrame()); }
void ListingTee::BeginButton(const ButtonEvent& button) { CFGSHOW_TEE(BeginButton(button)); }
void ListingTee::EndButton() { CFGSHOW_TEE(EndButton()); }
void ListingTee::UnknownChild(const UnknownChildEvent& child) { CFGSHOW_TEE(UnknownChild(child)); }
void ListingTee::OtherAction(const OtherActionEvent& action) { CFGSHOW_TEE(OtherAction(action)); }
void ListingTee::IrCode(const IrCodeEvent& code) { CFGSHOW_TEE(IrCode(code)); }
void ListingTee::ReadError() { CFGSHOW_TEE(ReadError()); }
void ListingTee::CycleFound(CycleKind kind, const char* listName, std::uint32_t address) {
  // The commas stand inside the call's own parentheses, so the macro still sees one argument.
  CFGSHOW_TEE(CycleFound(kind, listName, address));
}
void ListingTee::LimitReached(LimitKind kind) { CFGSHOW_TEE(LimitReached(kind)); }
void ListingTee::EndListing() { CFGSHOW_TEE(EndListing()); }

#undef CFGSHOW_TEE
