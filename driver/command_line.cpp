/*
 * Splits the arguments into options and operands by a table, then turns them into the one action
 * the program carries out. ParseArguments knows just the table it is given and stops at the first
 * argument that does not fit; ParseCommandLine gives the options their meaning and checks them
 * against each other. A failure travels as text: the problem of ParsedArguments becomes that of a
 * CommandLine whose action is kUsageError, and UsageErrorText words it for the error stream.
 */
#include "driver/command_line.h"

#include "external/library_loader.h"

namespace {

// Each id links a row of kCfgshowOptions to its handling in ParseCommandLine, so a new option
// needs all three.
enum : OptionId {
  kHelpOption,
  kVersionOption,
  kFormatOption,
  kOutputOption,
  kDecodeOption,
  kExtendedOption,
};

const std::vector<OptionSpec> kCfgshowOptions = {
    {kHelpOption, "help", 'h', nullptr},        {kVersionOption, "version", 0, nullptr},
    {kFormatOption, "format", 'f', "a format"}, {kOutputOption, "output", 'o', "a file name"},
    {kDecodeOption, "decode", 0, nullptr},      {kExtendedOption, "extended", 'x', nullptr},
};

// The action keeps its default, kUsageError, so setting the problem is enough.
CommandLine UsageError(const std::string& problem) {
  CommandLine commandLine;
  commandLine.problem = problem;
  return commandLine;
}

const OptionSpec* FindLong(const std::vector<OptionSpec>& options, const std::string& name) {
  for (const OptionSpec& option : options) {
    if (name == option.longName) return &option;
  }
  return nullptr;
}

const OptionSpec* FindShort(const std::vector<OptionSpec>& options, char name) {
  for (const OptionSpec& option : options) {
    // A short name of 0 stands for none, as with --version, and must not match even a NUL
    // character.
    if (option.shortName != 0 && option.shortName == name) return &option;
  }
  return nullptr;
}

// The size test makes a lone "-" and an empty argument operands; it also lets the parser read
// argument[1] without a further check.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const std::vector<OptionSpec>& options) {
  ParsedArguments parsed;
  // The body advances next itself, since an option may also use up the argument after it as its
  // value.
  for (std::size_t next = 0; next < arguments.size();) {
    const std::string& argument = arguments[next++];
    if (argument == "--") {
      parsed.operands.insert(parsed.operands.end(),
                             arguments.begin() + static_cast<std::ptrdiff_t>(next),
                             arguments.end());
      break;
    }
    if (!IsOption(argument)) {
      parsed.operands.push_back(argument);
      continue;
    }
    // The option as written, without a value joined to it.
    const bool isLong = argument[1] == '-';
    // Where a joined value would start. "--format=json" gives 8, the '=', and the value follows at
    // 9; "-fjson" gives 2, the value's own first character. Without a value, "-f" gives 2, which
    // is its size, and "--format" gives npos; both fail the test against the size below, and
    // substr takes npos as the whole argument.
    const std::size_t valueAt = isLong ? argument.find('=') : 2;
    const std::string written = argument.substr(0, valueAt);
    const OptionSpec* option =
        isLong ? FindLong(options, written.substr(2)) : FindShort(options, argument[1]);
    if (option == nullptr) {
      parsed.problem = "unknown option '" + written + "'";
      return parsed;
    }
    const bool joinedValue = valueAt < argument.size();
    std::string value = joinedValue ? argument.substr(isLong ? valueAt + 1 : valueAt) : "";
    if (option->value == nullptr) {
      // Short options cannot be bundled: in "-xh" the "h" counts as a value joined to -x and is
      // refused. "--help=" is refused too, although its value is empty.
      if (joinedValue) {
        parsed.problem = "option '" + written + "' takes no value";
        return parsed;
      }
    } else {
      // The next argument is taken whatever it looks like, so "-o -" works and "-o --" names a
      // file "--". A joined but empty value, as in "--output=", does not reach for the next
      // argument and is reported as missing.
      if (!joinedValue && next < arguments.size()) value = arguments[next++];
      if (value.empty()) {
        parsed.problem = "option '" + written + "' needs " + option->value;
        return parsed;
      }
    }
    parsed.options.push_back({option->id, value});
  }
  return parsed;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  const ParsedArguments parsed = ParseArguments(arguments, kCfgshowOptions);
  // A problem outranks --help, because it ends the parsing before the options are looked at:
  // "--help --bogus" is a usage error.
  if (!parsed.problem.empty()) return UsageError("cfgshow: " + parsed.problem);
  CommandLine commandLine;
  // The first of --help and --version decides; nothing else matters then.
  for (const ParsedOption& option : parsed.options) {
    if (option.id == kHelpOption || option.id == kVersionOption) {
      commandLine.action =
          option.id == kHelpOption ? CommandAction::kShowHelp : CommandAction::kShowVersion;
      return commandLine;
    }
  }
  // Noted in the loop and acted on after it: the checks below need the final mode, format and
  // output, in whatever order the options came.
  bool decode = false;
  // Options apply in the order given, so the last of a repeated one counts: "-o a -o b" writes to
  // b. An unknown format ends the run even when a good one follows.
  for (const ParsedOption& option : parsed.options) {
    switch (option.id) {
      case kFormatOption: {
        if (!FormatOfName(option.value, &commandLine.format)) {
          return UsageError("cfgshow: unknown format '" + option.value + "' (" + FormatNameList() +
                            ")");
        }
        break;
      }
      case kOutputOption:
        commandLine.hasOutput = true;
        commandLine.output = option.value;
        break;
      case kDecodeOption:
        decode = true;
        break;
      case kExtendedOption:
        commandLine.extended = true;
        break;
      default:
        break;
    }
  }
  // Decoded codes are one device, which the Flipper export writes as one file.
  if (!decode && FormatWritesFolder(commandLine.format) && commandLine.hasOutput &&
      commandLine.output == "-") {
    return UsageError("cfgshow: the Flipper export is a folder of files, not one stream");
  }
  if (decode) {
    commandLine.action = CommandAction::kDecode;
    commandLine.codes = parsed.operands;
    return commandLine;
  }
  // Reached with no file name or with several; the empty problem makes UsageErrorText give the
  // usage message alone.
  if (parsed.operands.size() != 1) return UsageError("");
  commandLine.action = CommandAction::kList;
  commandLine.fileName = parsed.operands[0];
  return commandLine;
}

std::string UsageErrorText(const CommandLine& commandLine) {
  if (commandLine.problem.empty()) return kUsageMessage;
  return commandLine.problem + "\n" + kUsageMessage + "Try 'cfgshow --help'.\n";
}

std::string VersionText() { return std::string("cfgshow ") + CFGSHOW_VERSION + "\n"; }

// Options and formats are spelled out by hand here, so a change to kCfgshowOptions or to the
// formats needs one in this text too. The first literal is wrapped in std::string so that + can
// join the library's name and the closing lines to it.
std::string HelpText() {
  return std::string(
             "cfgshow lists a learning remote control's .ccf configuration file, with every\n"
             "learned infrared code and the protocol decoded from it, and exports the codes.\n"
             "\n"
             "use: cfgshow [OPTIONS] [--] FILE\n"
             "     cfgshow [OPTIONS] --decode [CODE ...]\n"
             "\n"
             "Reads FILE, with \".ccf\" appended when the last component of its path has no\n"
             "extension, and writes the output beside it: FILE without that extension, plus\n"
             "the format's (cfgshow remote, cfgshow remote.ccf: remote.ccf to remote.txt).\n"
             "An output is replaced only once it is complete, and never the input itself.\n"
             "An export of no code the format can hold writes nothing and says so.\n"
             "\n"
             "Options may also follow FILE. Long options are written out in full.\n"
             "\n"
             "  -f, --format FORMAT  what to write (the extension of the output's name; the\n"
             "                       name in any case):\n"
             "                         text       the listing (.txt), the default\n"
             "                         json       the listing as JSON (.json)\n"
             "                         flipper    Flipper Zero infrared files (a folder .flipper)\n"
             "                         lirc       a LIRC configuration (.lircd.conf)\n"
             "                         broadlink  Home Assistant's Broadlink codes\n"
             "                                    (.broadlink.json)\n"
             "                         csv        a table of every code (.csv)\n"
             "                         esphome    ESPHome buttons (.esphome.yaml)\n"
             "  -o, --output PATH    write there instead; - is the standard output\n"
             "  --decode             decode Pronto hex codes instead of a file: each argument\n"
             "                       of several words is a code, single-word arguments in a\n"
             "                       row make one code; without arguments one code a line\n"
             "                       from the standard input. The results go to the\n"
             "                       standard output (or PATH), for flipper the text of\n"
             "                       one file decoded.ir\n"
             "  -x, --extended       the text also shows the decodes of the extended decoder\n"
             "                       set (protocols defined as data), each as NAME D=.. S=..\n"
             "                       F=.. and its other parameters, after the built-in ones\n"
             "                       (the JSON listing and the exports always use them)\n"
             "  -h, --help           show this text\n"
             "  --version            show the version\n"
             "  --                   end of the options, for a FILE whose name starts with '-'\n"
             "\n"
             "Exit status: 0 done, 1 wrong command line, 2 a file cannot be read or written,\n"
             "or a code given to --decode is not valid Pronto hex. An unknown option or\n"
             "format, or a missing value, is named on the standard error stream before the\n"
             "usage line.\n"
             "\n"
             "The decoder library ") +
         DecoderLibraryFileName() +
         " is used when it is found beside the program or\n"
         "through the system's library search, never in the current folder.\n";
}
