#include "output/listing.h"

#include "output/json_listing.h"
#include "output/text_listing.h"

int WriteTextListing(const ConfigImage& image, const DecoderLibrary* library,
                     ByteDestination& destination, bool crlfLineEnds, WalkLimits limits) {
  ListingWriter writer(destination, crlfLineEnds);
  TextListing text(writer);
  ListingWalk(image, text, library, limits).ListAll();
  return writer.Finish() ? 0 : writer.Error();
}

int WriteJsonListing(const ConfigImage& image, const DecoderLibrary* library,
                     const std::string& fileName, ByteDestination& destination, WalkLimits limits) {
  ListingWriter json(destination, false);
  // The text listing of the same walk is counted as it would reach its file.
  DiscardDestination discard;
  ListingWriter text(discard, kTextLineEndsCrLf);
  JsonListing listing(json, text,
                      {fileName, image.LoadedByteCount(), image.Truncated(), image.Capabilities(),
                       &LayoutFor(image.Capabilities())});
  ListingWalk(image, listing, library, limits).ListAll();
  return json.Finish() ? 0 : json.Error();
}
