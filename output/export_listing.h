#pragma once
// The learned codes of a configuration file as the export writers take them:
// every IR code action of every device, by the walk that lists the file.
#include <cstdint>
#include <memory>
#include <vector>

#include "config/config_image.h"
#include "config/listing_walk.h"
#include "decoders/decoder_library.h"
#include "export/export_model.h"
#include "export/export_writer.h"
#include "ircode/pronto_code.h"
#include "names/output_formats.h"

// Every device of the three lists with a signal per IR code action: hard
// keys named by their key (labelled keys by their label), buttons by their
// label, else by the code's label. The walk stops where the text listing's
// limits stop it.
std::vector<ExportDevice> ExportDevicesOf(const ConfigImage& image, const DecoderLibrary* library,
                                          WalkLimits limits = {});

// The writer of one of the export formats (Flipper, LIRC, Broadlink, CSV or
// ESPHome);
// none for the listings.
std::unique_ptr<ExportWriter> NewExportWriter(OutputFormat format,
                                              std::uint64_t limitBytes = kExportLimitBytes);

struct ExportLimits {
  WalkLimits walk;
  std::uint64_t exportBytes = kExportLimitBytes;
};

// Exports the image device by device into the files: the walk stops where
// the text listing's would, the export's own output at its bound. False when
// the files could not be written.
bool ExportImage(OutputFormat format, const ConfigImage& image, const DecoderLibrary* library,
                 ExportFileSink& files, ExportSummary* summary, ExportLimits limits = {});
// The same through a writer made by NewExportWriter, whose summary then
// tells what the export said.
bool ExportImage(ExportWriter& writer, const ConfigImage& image, const DecoderLibrary* library,
                 ExportFileSink& files, WalkLimits limits = {});

// What an export of no code the format can hold says, after what holds the
// codes ("remote.ccf holds", "the codes hold"): "no IR code to export as
// lirc", the format as named on the command line. Such an export writes
// nothing.
std::string NoCodeToExport(OutputFormat format);

// One IR code record as a signal (named by the code's label), with its
// decodes (a short form's among them) and, for a short form that breaks its
// form, why; withText: also its label and words.
ExportSignal ExportSignalOf(const IrCodeRecord& record, const Decode* decodes,
                            std::size_t decodeCount, const char* shortFormError, bool withText);

// A label's text as UTF-8 (glyphs by their names); empty where there is none.
std::string LabelUtf8(const Label& label);
