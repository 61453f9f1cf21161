/*
 * Runs the walk with a tee as its sink for both formats, so that the text listing's size is
 * counted even when JSON is what gets written.
 */
#include "output/listing.h"

#include "output/json_listing.h"
#include "output/listing_tee.h"
#include "output/text_listing.h"

int WriteTextListing(const ConfigImage& image, const DecoderLibrary* library,
                     ByteDestination& destination, bool crlfLineEnds, WalkLimits limits) {
  ListingWriter writer(destination, crlfLineEnds);
  ListingTee tee(writer);
  ListingWalk(image, tee, library, limits).ListAll();
  // Finish hands on the last partial block, so a write that fails only there is still reported.
  return writer.Finish() ? 0 : writer.Error();
}

int WriteJsonListing(const ConfigImage& image, const DecoderLibrary* library,
                     const std::string& fileName, ByteDestination& destination, WalkLimits limits) {
  ListingWriter json(destination, false);
  JsonListing listing(json, image, fileName);
  ListingTee tee(listing);
  ListingWalk(image, tee, library, limits).ListAll();
  return json.Finish() ? 0 : json.Error();
}
