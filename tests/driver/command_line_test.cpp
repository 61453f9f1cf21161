/*
 * Checks command line handling in two layers. ParseArguments is run against a small option table
 * made for the tests, which shows the splitting rules apart from the options of the real program.
 * ParseCommandLine is then run with the program's own options and must settle on an action, a file
 * name and the extended flag. Cases are plain table rows, and each failure message prints the
 * arguments in brackets, so that a row can be found again.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Options of the kinds that a program may take: flags, and options with a
// value (given as "--format=X", "--format X", "-fX" or "-f X").
enum : OptionId { kFlag, kFormat, kOutput };
// A null last field makes the option a flag; otherwise it is the noun that completes the message,
// as in "option '-f' needs a format".
const std::vector<OptionSpec> kOptions = {
    {kFlag, "flag", 'x', nullptr},
    {kFormat, "format", 'f', "a format"},
    {kOutput, "output", 'o', "a file name"},
};

// When problem is set, the options and operands of a row are not compared, so such rows leave them
// empty.
struct ParseCase {
  Arguments arguments;
  std::string problem;  // "": the arguments fit the table
  std::string options;  // "id=value" for each option, in order
  Arguments operands;
};

std::string Describe(const std::vector<ParsedOption>& options) {
  std::string text;
  for (const ParsedOption& option : options) {
    // The ids count from 0 in table order, and a flag has an empty value, so "-x" alone gives "0="
    // and "-o - -f --" gives "2=- 1=--".
    text += (text.empty() ? "" : " ") + std::to_string(option.id) + "=" + option.value;
  }
  return text;
}

std::string Joined(const Arguments& arguments) {
  std::string text;
  // The brackets make an empty argument visible as [] and show where one with spaces ends.
  for (const std::string& argument : arguments) text += "[" + argument + "]";
  return text;
}

TEST(CommandLineParsing, SplitsOptionsAndOperands) {
  // A value attached to a short option is taken whole, so "-o=x" yields "=x". A separate value is
  // taken as it stands, even "-" or "--", and only a "--" in option position ends the options. A
  // second "--" after that is an operand.
  const ParseCase cases[] = {
      {{"remote"}, "", "", {"remote"}},
      {{"-x", "remote"}, "", "0=", {"remote"}},
      {{"--flag", "remote"}, "", "0=", {"remote"}},
      {{"--format=json", "remote"}, "", "1=json", {"remote"}},
      {{"--format", "json", "remote"}, "", "1=json", {"remote"}},
      {{"-f", "json", "remote"}, "", "1=json", {"remote"}},
      {{"-fjson", "remote"}, "", "1=json", {"remote"}},
      {{"-o", "-", "-f", "--", "remote"}, "", "2=- 1=--", {"remote"}},
      // Options may follow and stand between the operands; "--" ends them.
      {{"remote", "-x"}, "", "0=", {"remote"}},
      {{"a", "--format", "json", "b", "-o=x"}, "", "1=json 2==x", {"a", "b"}},
      {{"--", "-x"}, "", "", {"-x"}},
      {{"a", "--", "-x", "--flag"}, "", "", {"a", "-x", "--flag"}},
      {{"-x", "--", "--", "a"}, "", "0=", {"--", "a"}},
      {{"-"}, "", "", {"-"}},
      {{"-", "-x"}, "", "0=", {"-"}},
      {{}, "", "", {}},
      // Unknown options (no abbreviations), values missing, empty or given to
      // a flag; the first wrong argument is named.
      {{"-y", "remote"}, "unknown option '-y'", "", {}},
      {{"-yvalue"}, "unknown option '-y'", "", {}},
      {{"--flags", "remote"}, "unknown option '--flags'", "", {}},
      {{"--fla", "remote"}, "unknown option '--fla'", "", {}},
      {{"--formt=json"}, "unknown option '--formt'", "", {}},
      {{"---", "remote"}, "unknown option '---'", "", {}},
      {{"--flag=yes", "remote"}, "option '--flag' takes no value", "", {}},
      {{"-xx", "remote"}, "option '-x' takes no value", "", {}},
      {{"-f"}, "option '-f' needs a format", "", {}},
      {{"remote", "--output"}, "option '--output' needs a file name", "", {}},
      {{"--format=", "remote"}, "option '--format' needs a format", "", {}},
      {{"-o", "", "remote"}, "option '-o' needs a file name", "", {}},
      {{"-q", "--flag=1"}, "unknown option '-q'", "", {}},
  };
  for (const ParseCase& c : cases) {
    const ParsedArguments parsed = ParseArguments(c.arguments, kOptions);
    EXPECT_EQ(parsed.problem, c.problem) << Joined(c.arguments);
    // Goes on to the next row when a problem was expected or reported, as the remaining fields
    // then mean nothing and would only add noise to the failure.
    if (!c.problem.empty() || !parsed.problem.empty()) continue;
    EXPECT_EQ(Describe(parsed.options), c.options) << Joined(c.arguments);
    EXPECT_EQ(parsed.operands, c.operands) << Joined(c.arguments);
  }
}

// fileName is empty for every action but kList, including a successful kDecode.
struct CommandCase {
  Arguments arguments;
  CommandAction action;
  std::string fileName;
};

TEST(CommandLineParsing, TakesHelpVersionOrOneFileName) {
  // Help and version win over the operand count, so "--help remote more" is no error, and of the
  // two the first one given decides. Short flags cannot be bundled: "-hv" reads as "-h" with a
  // value and is a usage error. Without either, listing needs exactly one operand.
  const CommandCase cases[] = {
      {{"remote"}, CommandAction::kList, "remote"},
      {{"--", "-remote"}, CommandAction::kList, "-remote"},
      {{"--", "--help"}, CommandAction::kList, "--help"},
      {{"-"}, CommandAction::kList, "-"},
      {{"-h"}, CommandAction::kShowHelp, ""},
      {{"--help"}, CommandAction::kShowHelp, ""},
      {{"--help", "remote", "more"}, CommandAction::kShowHelp, ""},
      {{"remote", "--help"}, CommandAction::kShowHelp, ""},
      {{"remote", "-f", "JSON"}, CommandAction::kList, "remote"},
      {{"--version"}, CommandAction::kShowVersion, ""},
      {{"--version", "-h"}, CommandAction::kShowVersion, ""},
      {{}, CommandAction::kUsageError, ""},
      {{"a.ccf", "b.ccf"}, CommandAction::kUsageError, ""},
      {{"--"}, CommandAction::kUsageError, ""},
      {{"-v"}, CommandAction::kUsageError, ""},
      {{"--version=2"}, CommandAction::kUsageError, ""},
      {{"-hv"}, CommandAction::kUsageError, ""},
      {{"-y", "remote"}, CommandAction::kUsageError, ""},
      {{"-x", "remote"}, CommandAction::kList, "remote"},
      {{"--extended", "--decode"}, CommandAction::kDecode, ""},
  };
  for (const CommandCase& c : cases) {
    const CommandLine commandLine = ParseCommandLine(c.arguments);
    EXPECT_EQ(commandLine.action, c.action) << Joined(c.arguments);
    EXPECT_EQ(commandLine.fileName, c.fileName) << Joined(c.arguments);
  }
}

TEST(CommandLineParsing, ExtendedIsAFlagOfListingAndDecoding) {
  // The last row has "-x" after "--", where it is a file name and must leave the flag unset.
  const struct {
    std::vector<std::string> arguments;
    bool extended;
  } cases[] = {
      {{"remote"}, false},
      {{"-x", "remote"}, true},
      {{"remote", "--extended", "-f", "json"}, true},
      {{"--decode", "-x", "0000"}, true},
      {{"--", "-x"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseCommandLine(c.arguments).extended, c.extended) << Joined(c.arguments);
  }
  // ParseCommandLine puts the program name before the problem; ParseArguments reports the bare
  // text, as the table in SplitsOptionsAndOperands expects.
  EXPECT_EQ(ParseCommandLine({"--extended=yes", "remote"}).problem,
            "cfgshow: option '--extended' takes no value");
}

}  // namespace
