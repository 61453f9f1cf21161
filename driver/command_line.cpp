#include "driver/command_line.h"

#include "external/library_loader.h"

namespace {

enum : OptionId { kHelpOption, kVersionOption };

const std::vector<OptionSpec> kCfgshowOptions = {
    {kHelpOption, "help", 'h', false},
    {kVersionOption, "version", 0, false},
};

const OptionSpec* FindLong(const std::vector<OptionSpec>& options, const std::string& name) {
  for (const OptionSpec& option : options) {
    if (name == option.longName) return &option;
  }
  return nullptr;
}

const OptionSpec* FindShort(const std::vector<OptionSpec>& options, char name) {
  for (const OptionSpec& option : options) {
    if (option.shortName != 0 && option.shortName == name) return &option;
  }
  return nullptr;
}

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const std::vector<OptionSpec>& options) {
  ParsedArguments parsed;
  std::size_t next = 0;
  while (next < arguments.size() && IsOption(arguments[next])) {
    const std::string& argument = arguments[next++];
    if (argument == "--") break;
    const OptionSpec* option = nullptr;
    std::string value;
    bool hasValue = false;
    if (argument[1] == '-') {
      const std::size_t equals = argument.find('=');
      option = FindLong(options, argument.substr(2, equals - 2));
      hasValue = equals != std::string::npos;
      if (hasValue) value = argument.substr(equals + 1);
    } else {
      option = FindShort(options, argument[1]);
      hasValue = argument.size() > 2;
      if (hasValue) value = argument.substr(2);
    }
    if (option != nullptr && option->takesValue && !hasValue && next < arguments.size()) {
      value = arguments[next++];
      hasValue = true;
    }
    if (option == nullptr || option->takesValue != hasValue) {
      parsed.valid = false;
      return parsed;
    }
    parsed.options.push_back({option->id, value});
  }
  parsed.operands.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
  return parsed;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = ParseArguments(arguments, kCfgshowOptions);
  CommandLine commandLine;
  if (!parsed.valid) return commandLine;
  if (!parsed.options.empty()) {
    // The first of --help and --version decides; the operands do not matter then.
    commandLine.action = parsed.options.front().id == kHelpOption ? CommandAction::kShowHelp
                                                                  : CommandAction::kShowVersion;
    return commandLine;
  }
  if (parsed.operands.size() != 1) return commandLine;
  commandLine.action = CommandAction::kList;
  commandLine.fileName = parsed.operands[0];
  return commandLine;
}

std::string VersionText() { return std::string("cfgshow ") + CFGSHOW_VERSION + "\n"; }

std::string HelpText() {
  return std::string(
             "cfgshow lists a learning remote control's .ccf configuration file as text,\n"
             "with every learned infrared code and the protocol decoded from it.\n"
             "\n"
             "use: cfgshow [-h | --help | --version] [--] FILE\n"
             "\n"
             "Reads FILE, with \".ccf\" appended when the last component of its path has no\n"
             "extension, and writes the listing beside it: FILE without that extension,\n"
             "plus \".txt\" (cfgshow remote, cfgshow remote.ccf: remote.ccf to remote.txt).\n"
             "The listing is replaced only once it is complete, and never the input itself.\n"
             "\n"
             "  -h, --help  show this text\n"
             "  --version   show the version\n"
             "  --          end of the options, for a FILE whose name starts with '-'\n"
             "\n"
             "Exit status: 0 listed, 1 wrong command line, 2 a file cannot be read or written.\n"
             "\n"
             "The decoder library ") +
         DecoderLibraryFileName() +
         " is used when it is found beside the program or\n"
         "through the system's library search, never in the current folder.\n";
}
