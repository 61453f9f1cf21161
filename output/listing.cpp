#include "output/listing.h"

#include "output/text_listing.h"

int WriteTextListing(const ConfigImage& image, const DecoderLibrary* library,
                      ByteDestination& destination, bool crlfLineEnds, WalkLimits limits) {
  ListingWriter writer(destination, crlfLineEnds);
  TextListing text(writer);
  ListingWalk(image, text, library, limits).ListAll();
  return writer.Finish() ? 0 : writer.Error();
}
