/*
 * Makes export-model values for tests, either by hand or by loading the bytes of a ConfigBuilder.
 * Signal does the main work: it stores the durations and derives Pronto words from them, so both
 * forms describe the same code, and ShortSignal goes through it. Decodes start from a protocol
 * name, which ProtocolNamed turns into an id. The last two functions prepare the expected side of
 * a comparison, sorting signals and notes into written and left out.
 */
#include "tests/support/export_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "config/config_image.h"
#include "ircode/pronto_code.h"
#include "output/export_listing.h"

namespace cfgtest {

// Two numbers per pair, the mark first. lround takes halves away from zero, so 562.5 becomes 563.
Durations DurationsOf(const Pairs& pairs) {
  Durations durations;
  for (const Pair& pair : pairs) {
    durations.push_back(static_cast<std::uint32_t>(std::lround(pair.markUs)));
    durations.push_back(static_cast<std::uint32_t>(std::lround(pair.spaceUs)));
  }
  return durations;
}

ProtocolId ProtocolNamed(const std::string& name) {
  for (std::size_t id = 0; id < ProtocolCount(); ++id) {
    if (name == ProtocolOf(static_cast<ProtocolId>(id)).name) return static_cast<ProtocolId>(id);
  }
  ADD_FAILURE() << "no protocol " << name;
  // ADD_FAILURE records the failure without leaving the function, so an id still has to be
  // returned.
  return protocol::kLibrary;
}

namespace {

// Translates the -1 that callers write into the model's own mark for a missing number; 0 stays a
// real number.
std::int64_t NumberOrNone(std::int64_t value) { return value == -1 ? kNoNumber : value; }

}  // namespace

Decode BuiltInDecode(const std::string& protocol, std::int64_t device, std::int64_t subdevice,
                     std::int64_t function, bool flagged) {
  Decode decode;
  decode.protocol = ProtocolNamed(protocol);
  decode.device = NumberOrNone(device);
  decode.subdevice = NumberOrNone(subdevice);
  decode.function = NumberOrNone(function);
  decode.hasErrorWord = flagged;
  return decode;
}

Decode ShortFormDecode(const std::string& protocol, std::int64_t device, std::int64_t subdevice,
                       std::int64_t function) {
  Decode decode = BuiltInDecode(protocol, device, subdevice, function);
  // The source is the sole difference from a built-in decode.
  decode.source = DecodeSource::kPronto;
  return decode;
}

ExportSignal Signal(const std::string& name, std::uint32_t address, double carrierHz,
                    const Durations& durationsUs, const std::vector<Decode>& decodes) {
  ExportSignal signal;
  signal.name = name;
  signal.address = address;
  signal.carrierHz = carrierHz;
  signal.durationsUs = durationsUs;
  signal.decodes = decodes;
  // Its words as a learned code of one once part, without a carrier in a
  // time unit of 100 us.
  signal.format = carrierHz > 0 ? kFormatWithCarrier : kFormatWithoutCarrier;
  Pairs pairs;
  // Takes durations two at a time. With an odd count the last one has no partner and stays out of
  // the Pronto words, though durationsUs keeps it: five durations give two pairs.
  for (std::size_t i = 0; i + 1 < durationsUs.size(); i += 2) {
    pairs.push_back({static_cast<double>(durationsUs[i]), static_cast<double>(durationsUs[i + 1])});
  }
  const std::uint16_t frequencyWord = FrequencyWordFor(carrierHz > 0 ? carrierHz / 1000 : 10.0);
  // The header is format, frequency, pairs in the once part and pairs in the repeat part. For
  // ShortSignal the last two are 2 and 0, and the burst words follow.
  std::vector<std::uint16_t> words = {signal.format, frequencyWord,
                                      static_cast<std::uint16_t>(pairs.size()), 0};
  for (std::uint16_t word : BurstWords(pairs, frequencyWord)) words.push_back(word);
  AppendProntoHex(signal.pronto, words.data(), words.size());
  return signal;
}

// Carries a reason in place of durations, words and decodes, which keep their defaults.
ExportSignal UnavailableSignal(const std::string& name, std::uint32_t address,
                               const std::string& reason) {
  ExportSignal signal;
  signal.name = name;
  signal.address = address;
  signal.carrierHz = 38000;
  signal.unavailable = reason;
  return signal;
}

ExportDevice DeviceOf(const std::string& list, const std::string& name,
                      const std::vector<ExportSignal>& signals) {
  return ExportDevice{list, name, signals};
}

ExportSignal ShortSignal(const std::string& name, std::uint32_t address) {
  return Signal(name, address, 38000, {500, 1500, 500, 30000});
}

// Takes the real path through Load and ExportDevicesOf, so the result depends on the loader and
// the decoders as well as on the builder.
std::vector<ExportDevice> ExportModelOf(const ConfigBuilder& config) {
  auto image = std::make_unique<ConfigImage>();
  image->Load(config.Bytes().data(), config.Bytes().size());
  return ExportDevicesOf(*image, nullptr);
}

// An empty note marks a signal that is written, so each case adds to either notes or kept, and to
// signals in both cases. The note is dereferenced and must not be null.
SplitCases SplitLeftOutCases(const std::vector<LeftOutCase>& cases) {
  SplitCases split;
  for (const LeftOutCase& c : cases) {
    split.signals.push_back(c.signal);
    if (*c.note != '\0') {
      split.notes.push_back(c.note);
    } else {
      split.kept.push_back(c.signal.name);
    }
  }
  return split;
}

std::vector<std::string> LeftOutNotes(const std::vector<std::string>& notes) {
  std::vector<std::string> leftOut;
  for (const std::string& note : notes) {
    // Matches by wording: a note counts if it contains "left out" anywhere, so rewording the
    // exporter's notes affects this filter.
    if (note.find("left out") != std::string::npos) leftOut.push_back(note);
  }
  return leftOut;
}

}  // namespace cfgtest
