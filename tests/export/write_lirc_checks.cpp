// Writes the LIRC exports of whole configuration files (the example, the
// seeds of the fuzzer, a realistic file, generated files), each with the durations LIRC must
// send for each of its buttons, for check_lirc_export.py:
//
//   write_lirc_checks FOLDER      writes NAME.lircd.conf and NAME.expected.json
//
// The expected durations are those of the file's codes as the export model
// holds them: each button is matched to the code it was made from.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "config/config_image.h"
#include "export/export_model.h"
#include "output/export_listing.h"
#include "tests/support/crafted_configs.h"
#include "tests/support/export_readers.h"
#include "tests/support/file_bytes.h"
#include "tests/support/fuzz_seeds.h"
#include "tests/support/random_configs.h"

namespace {

using cfgtest::NamedConfig;

std::string JsonName(const std::string& name) {
  std::string text = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"";
}

// The expected durations of every remote's buttons: for each button the
// code it was made from (the first of the sent codes whose durations, up to
// the last mark, it holds).
bool WriteExpected(const std::vector<ExportDevice>& model, const cfgtest::LircConfRead& read,
                   const std::string& path) {
  std::vector<const ExportSignal*> unmatched;
  for (const ExportDevice& device : model) {
    for (const ExportSignal& signal : device.signals) unmatched.push_back(&signal);
  }
  std::string json = "{";
  for (const cfgtest::LircRemote& remote : read.remotes) {
    json += (json.size() > 1 ? ",\n" : "\n") + JsonName(remote.name) + ": {";
    bool first = true;
    for (const cfgtest::LircButton& button : remote.buttons) {
      const ExportSignal* code = nullptr;
      for (const ExportSignal*& candidate : unmatched) {
        if (candidate == nullptr) continue;
        const auto& sent = candidate->durationsUs;
        if (sent.size() == button.durationsUs.size() + 1 &&
            std::equal(button.durationsUs.begin(), button.durationsUs.end(), sent.begin())) {
          code = candidate;
          candidate = nullptr;
          break;
        }
      }
      if (code == nullptr) {
        std::fprintf(stderr, "%s: button %s of %s is none of the file's codes\n", path.c_str(),
                     button.name.c_str(), remote.name.c_str());
        return false;
      }
      json += std::string(first ? "" : ",") + "\n  " + JsonName(button.name) + ": [";
      for (std::size_t i = 0; i < code->durationsUs.size(); ++i) {
        json += (i > 0 ? "," : "") + std::to_string(code->durationsUs[i]);
      }
      json += "]";
      first = false;
    }
    json += "}";
  }
  cfgtest::WriteFileBytes(path, json + "\n}\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("use: write_lirc_checks folder\n", stderr);
    return 1;
  }
  std::vector<NamedConfig> files = cfgtest::FuzzSeeds();
  files.push_back({"realistic_reduced", cfgtest::BuildRealisticConfig(80 * 1024)});
  for (cfgtest::NamedConfig& generated : cfgtest::GeneratedFiles(40))
    files.push_back(std::move(generated));
  int status = 0;
  for (const NamedConfig& file : files) {
    auto image = std::make_unique<ConfigImage>();
    image->Load(file.config.Bytes().data(), file.config.Bytes().size());
    const std::vector<ExportDevice> model = ExportDevicesOf(*image, nullptr);
    const ExportResult result = ExportLirc(model);
    if (result.files.empty()) continue;  // no code LIRC can send: nothing is written
    const std::string base = std::string(argv[1]) + "/" + file.name;
    cfgtest::WriteFileBytes(base + ".lircd.conf", result.files.at(0).text);
    const cfgtest::LircConfRead read = cfgtest::ReadLircConf(result.files[0].text);
    for (const std::string& problem : read.problems) {
      std::fprintf(stderr, "%s: %s\n", file.name.c_str(), problem.c_str());
      status = 1;
    }
    if (!WriteExpected(model, read, base + ".expected.json")) status = 1;
  }
  return status;
}
