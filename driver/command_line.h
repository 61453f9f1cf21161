#pragma once
// The command line: options and operands in any order, as GNU tools take
// them. "--" ends the options; a lone "-" is an operand (a file name).
#include <string>
#include <vector>

#include "names/output_formats.h"

using OptionId = int;

// One option a program knows: "--name", "-n" or, when it takes a value,
// "--name=VALUE", "--name VALUE", "-nVALUE" and "-n VALUE". Long names are
// matched whole, never by an abbreviation.
struct OptionSpec {
  OptionId id;
  const char* longName;  // without the leading "--"
  char shortName;        // 0: none
  const char* value;     // what its value is ("a format"); nullptr: it takes none
};

struct ParsedOption {
  OptionId id;
  std::string value;
};

struct ParsedArguments {
  // What is wrong with the first argument that does not fit the table
  // ("unknown option '-q'", "option '-f' needs a format"); "" when none.
  std::string problem;
  std::vector<ParsedOption> options;
  std::vector<std::string> operands;
};

// Splits the arguments (those after the program's name) by the option table.
// An empty value counts as a missing one.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const std::vector<OptionSpec>& options);

enum class CommandAction { kList, kDecode, kShowHelp, kShowVersion, kUsageError };

struct CommandLine {
  CommandAction action = CommandAction::kUsageError;
  std::string problem;  // for kUsageError: a line that says what is wrong, or ""
  OutputFormat format = OutputFormat::kText;
  bool hasOutput = false;
  std::string output;              // --output: a path, or "-" for the standard output
  bool extended = false;           // --extended: the text shows the extended decodes
  std::string fileName;            // the one operand, for kList
  std::vector<std::string> codes;  // the operands, for kDecode
};

// cfgshow's command line: -h/--help, --version, or options and exactly one
// file name, or --decode and the codes (none: they come on the standard
// input).
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The message for a wrong command line, on the standard error stream.
constexpr char kUsageMessage[] = "use: cfgshow filename\n";

// All that is written on the standard error stream for a kUsageError: the
// usage message alone when the number of file names is wrong, else the line
// of the problem, the usage message and a pointer to --help.
std::string UsageErrorText(const CommandLine& commandLine);

// The text of --help and the line of --version.
std::string HelpText();
std::string VersionText();
