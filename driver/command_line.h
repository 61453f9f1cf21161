#pragma once
// The command line: options first, then the operands. "--" ends the options,
// and so does the first operand; a lone "-" is an operand (a file name).
#include <string>
#include <vector>

#include "names/output_formats.h"

using OptionId = int;

// One option a program knows: "--name", "--name=VALUE", "-n", "-nVALUE" or,
// when it takes a value, "--name VALUE" and "-n VALUE".
struct OptionSpec {
  OptionId id;
  const char* longName;  // without the leading "--"
  char shortName;        // 0: none
  bool takesValue;
};

struct ParsedOption {
  OptionId id;
  std::string value;
};

struct ParsedArguments {
  bool valid = true;  // false: an unknown option, or a value missing or not expected
  std::vector<ParsedOption> options;
  std::vector<std::string> operands;
};

// Splits the arguments (those after the program's name) by the option table.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const std::vector<OptionSpec>& options);

enum class CommandAction { kList, kDecode, kShowHelp, kShowVersion, kUsageError };

struct CommandLine {
  CommandAction action = CommandAction::kUsageError;
  std::string problem;  // for kUsageError: a line that says what is wrong, or ""
  OutputFormat format = OutputFormat::kText;
  bool hasOutput = false;
  std::string output;    // --output: a path, or "-" for the standard output
  std::string fileName;  // the one operand, for kList
  std::vector<std::string> codes;  // the operands, for kDecode
};

// cfgshow's command line: -h/--help, --version, or options and exactly one
// file name, or --decode and the codes (none: they come on the standard
// input).
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The message for a wrong command line, on the standard error stream.
constexpr char kUsageMessage[] = "use: cfgshow filename\n";

// The text of --help and the line of --version.
std::string HelpText();
std::string VersionText();
