#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Options of the kinds that a program may take: flags, and options with a
// value (given as "--format=X", "--format X", "-fX" or "-f X").
enum : OptionId { kFlag, kFormat, kOutput };
const std::vector<OptionSpec> kOptions = {
    {kFlag, "flag", 'x', false},
    {kFormat, "format", 'f', true},
    {kOutput, "output", 'o', true},
};

struct ParseCase {
  Arguments arguments;
  bool valid;
  std::string options;  // "id=value" for each option, in order
  Arguments operands;
};

std::string Describe(const std::vector<ParsedOption>& options) {
  std::string text;
  for (const ParsedOption& option : options) {
    text += (text.empty() ? "" : " ") + std::to_string(option.id) + "=" + option.value;
  }
  return text;
}

std::string Joined(const Arguments& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += "[" + argument + "]";
  return text;
}

TEST(CommandLineParsing, SplitsOptionsAndOperands) {
  const ParseCase cases[] = {
      {{"remote"}, true, "", {"remote"}},
      {{"-x", "remote"}, true, "0=", {"remote"}},
      {{"--flag", "remote"}, true, "0=", {"remote"}},
      {{"--format=json", "remote"}, true, "1=json", {"remote"}},
      {{"--format", "json", "remote"}, true, "1=json", {"remote"}},
      {{"-f", "json", "remote"}, true, "1=json", {"remote"}},
      {{"-fjson", "remote"}, true, "1=json", {"remote"}},
      {{"--format=", "remote"}, true, "1=", {"remote"}},
      {{"-o", "-", "-f", "--", "remote"}, true, "2=- 1=--", {"remote"}},
      // Options end at "--" and at the first operand.
      {{"--", "-x"}, true, "", {"-x"}},
      {{"remote", "-x"}, true, "", {"remote", "-x"}},
      {{"-x", "--", "--", "a"}, true, "0=", {"--", "a"}},
      {{"-"}, true, "", {"-"}},
      {{"-", "-x"}, true, "", {"-", "-x"}},
      {{}, true, "", {}},
      // Unknown options, values missing or given to a flag.
      {{"-y", "remote"}, false, "", {}},
      {{"--flags", "remote"}, false, "", {}},
      {{"--fla", "remote"}, false, "", {}},
      {{"--flag=yes", "remote"}, false, "", {}},
      {{"-xx", "remote"}, false, "", {}},
      {{"-f"}, false, "", {}},
      {{"--output"}, false, "", {}},
      {{"---", "remote"}, false, "", {}},
  };
  for (const ParseCase& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.arguments, kOptions);
    EXPECT_EQ(parsed.valid, c.valid) << Joined(c.arguments);
    if (!c.valid || !parsed.valid) continue;
    EXPECT_EQ(Describe(parsed.options), c.options) << Joined(c.arguments);
    EXPECT_EQ(parsed.operands, c.operands) << Joined(c.arguments);
  }
}

struct CommandCase {
  Arguments arguments;
  CommandAction action;
  std::string fileName;
};

TEST(CommandLineParsing, TakesHelpVersionOrOneFileName) {
  const CommandCase cases[] = {
      {{"remote"}, CommandAction::kList, "remote"},
      {{"--", "-remote"}, CommandAction::kList, "-remote"},
      {{"--", "--help"}, CommandAction::kList, "--help"},
      {{"-"}, CommandAction::kList, "-"},
      {{"-h"}, CommandAction::kShowHelp, ""},
      {{"--help"}, CommandAction::kShowHelp, ""},
      {{"--help", "remote", "more"}, CommandAction::kShowHelp, ""},
      {{"--version"}, CommandAction::kShowVersion, ""},
      {{"--version", "-h"}, CommandAction::kShowVersion, ""},
      {{}, CommandAction::kUsageError, ""},
      {{"a.ccf", "b.ccf"}, CommandAction::kUsageError, ""},
      {{"remote", "--help"}, CommandAction::kUsageError, ""},
      {{"--"}, CommandAction::kUsageError, ""},
      {{"-v"}, CommandAction::kUsageError, ""},
      {{"--version=2"}, CommandAction::kUsageError, ""},
      {{"-hv"}, CommandAction::kUsageError, ""},
      {{"-x", "remote"}, CommandAction::kUsageError, ""},
  };
  for (const CommandCase& c : cases) {
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.action, c.action) << Joined(c.arguments);
    EXPECT_EQ(commandLine.fileName, c.fileName) << Joined(c.arguments);
  }
}

}  // namespace
