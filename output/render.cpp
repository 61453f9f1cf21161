/*
 * Writes one output, either of a whole configuration image or of a series of codes, to a
 * destination in the chosen format. NewExportWriter decides the path in both cases: a null result
 * means a listing, written as the one file named "", and otherwise the signals go to the exporter,
 * whose summary becomes notes and the noCode result. A false return from the destination or a
 * writer ends the work, and the destination is then asked what failed. A code that is refused does
 * not end it: it is noted and marked in the result.
 */
#include "output/render.h"

#include <memory>

#include "output/export_listing.h"
#include "output/json_listing.h"
#include "output/listing.h"
#include "output/listing_tee.h"

namespace {

// To be called only after a call has returned false, since that is when the destination's
// Failure() has something to tell.
RenderResult Failed(const RenderDestination& destination) {
  RenderResult result;
  result.failed = true;
  result.failure = destination.Failure();
  return result;
}

// The notes of an export, then where it stopped.
void NoteSummary(const ExportSummary& summary, RenderDestination& destination) {
  for (const std::string& note : summary.notes) destination.Note(note);
  if (!summary.stopped.empty())
    destination.Note(destination.MessageName() + ": " + summary.stopped);
}

// The sink of a listing format beside the tee's text listing; none for the
// text listing itself.
std::unique_ptr<ListingSink> NewListingSink(OutputFormat format, ListingWriter& writer,
                                            const ConfigImage& image, const std::string& name) {
  // Null makes RenderListing write the text listing, so an export format must not get this far;
  // Render sends those to their exporter first. Without a default case, a compiler that checks
  // enum switches can point here when a format is added.
  switch (format) {
    case OutputFormat::kText:
      return nullptr;
    case OutputFormat::kJson:
      return std::make_unique<JsonListing>(writer, image, name);
    case OutputFormat::kFlipper:
    case OutputFormat::kLirc:
    case OutputFormat::kBroadlink:
    case OutputFormat::kCsv:
    case OutputFormat::kEsphome:
      return nullptr;  // exports
  }
  return nullptr;
}

RenderResult RenderListing(OutputFormat format, const ConfigImage& image,
                           const DecoderLibrary* library, const std::string& name,
                           RenderDestination& destination, bool extendedText) {
  if (!destination.BeginFile("")) return Failed(destination);
  const bool text = format == OutputFormat::kText;
  // Only the text listing can get CR LF line ends; JSON is passed false whatever kTextLineEndsCrLf
  // says.
  ListingWriter writer(destination, text && kTextLineEndsCrLf);
  const std::unique_ptr<ListingSink> sink = NewListingSink(format, writer, image, name);
  // The tee gets references to the writer and the sink, so it is declared after both and destroyed
  // before them.
  std::unique_ptr<ListingTee> tee =
      sink != nullptr ? std::make_unique<ListingTee>(*sink)
                      : std::make_unique<ListingTee>(writer, nullptr, extendedText);
  ListingWalk(image, *tee, library).ListAll();
  // The order matters: the writer is finished while the file is still open, and a failed Finish
  // leaves EndFile uncalled.
  if (!writer.Finish() || !destination.EndFile()) return Failed(destination);
  return {};
}

// Notes go out before the written check, so a failed export still tells what it noted and where it
// stopped. noCode is set only when the export did not fail.
RenderResult FinishExport(ExportWriter& writer, bool written, RenderDestination& destination) {
  const ExportSummary summary = SummaryOf(writer);
  NoteSummary(summary, destination);
  if (!written) return Failed(destination);
  RenderResult result;
  result.noCode = summary.noCode;
  return result;
}

}  // namespace

RenderResult Render(OutputFormat format, const ConfigImage& image, const DecoderLibrary* library,
                    const std::string& name, RenderDestination& destination, bool extendedText) {
  const std::unique_ptr<ExportWriter> exporter = NewExportWriter(format);
  if (exporter == nullptr) {
    return RenderListing(format, image, library, name, destination, extendedText);
  }
  const bool written = ExportImage(*exporter, image, library, destination);
  return FinishExport(*exporter, written, destination);
}

bool ListedCodes::Next(CodeText& code) {
  // At the end the caller's code is left as it was; an empty list ends at the first call.
  if (next_ == codes_.size()) return false;
  code = codes_[next_++];
  return true;
}

RenderResult RenderDecoded(OutputFormat format, CodeSource& codes, const DecoderLibrary* library,
                           RenderDestination& destination, bool flushEachCode, bool extendedText) {
  const std::unique_ptr<ExportWriter> exporter = NewExportWriter(format);
  // Set exactly when there is an exporter, so the code below tells an export from a listing by
  // this pointer.
  std::unique_ptr<DeviceCollector> collector;
  if (exporter != nullptr) {
    collector = std::make_unique<DeviceCollector>(*exporter);
    collector->BeginDevice("", kDecodedDeviceName);
  } else if (!destination.BeginFile("")) {
    return Failed(destination);
  }
  // Extended decodes are left out only for the text format without extendedText.
  CodeAnalyzer analyzer(library, format != OutputFormat::kText || extendedText);
  RenderResult result;
  CodeText code;
  std::string line;
  // Refused codes use up a number too: if the second of three is refused, the exported signals are
  // numbered 1 and 3.
  for (std::uint64_t number = 1; codes.Next(code); ++number) {
    analyzer.RenewExtendedBudget();
    const DecodedCode decoded =
        code.refused.empty() ? DecodeCode(code.text, analyzer) : DecodedCode{};
    if (!decoded.valid) {
      destination.Note("code of " + code.origin + ": " +
                       (code.refused.empty() ? decoded.error : code.refused));
      result.rejected = true;
      continue;
    }
    if (collector != nullptr) {
      // Past the bound, only counted.
      collector->AddSignal(
          DecodedCodeSignal(decoded, number, code.origin, exporter->WantsCodeText()));
      continue;
    }
    // The Append functions add to the line, so without this each write would repeat the codes
    // before it.
    line.clear();
    if (format == OutputFormat::kJson) {
      AppendDecodedCodeJson(decoded, line);
    } else {
      AppendDecodedCodeText(decoded, line, extendedText);
    }
    if (!destination.Write(line.data(), line.size()) || (flushEachCode && !destination.Flush())) {
      return Failed(destination);
    }
  }
  if (collector == nullptr) {
    if (!destination.EndFile()) return Failed(destination);
    return result;
  }
  collector->EndDevice();
  const bool written = exporter->Finish(destination);
  // FinishExport returns a new result in which rejected is false, so the flag gathered in the loop
  // is kept aside and put back.
  const bool rejected = result.rejected;
  result = FinishExport(*exporter, written, destination);
  result.rejected = rejected;
  return result;
}
