// cfgshow --decode: Pronto hex codes given as arguments or on the standard
// input, decoded as the listing decodes the codes of a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/decoder_fixture.h"
#include "tests/support/listing_capture.h"
#include "tests/support/signal_builder.h"
#include "tests/support/tool_runner.h"

namespace cfgtest {
namespace {

// The code's words as Pronto hex, in the given case.
std::vector<std::string> Words(const IrCode& code, bool lowerCase = false) {
  // Pronto hex starts with four words: the format, the frequency word, and the sizes of the once
  // and repeat parts. The sizes count pairs of durations, hence half the number of words.
  std::vector<std::uint16_t> words{code.format, code.frequencyWord,
                                   static_cast<std::uint16_t>(code.onceWords.size() / 2),
                                   static_cast<std::uint16_t>(code.repeatWords.size() / 2)};
  words.insert(words.end(), code.onceWords.begin(), code.onceWords.end());
  words.insert(words.end(), code.repeatWords.begin(), code.repeatWords.end());
  std::vector<std::string> texts;
  for (std::uint16_t word : words) {
    // A 16-bit word prints as four digits, so eight characters hold it with its terminator.
    char text[8];
    std::snprintf(text, sizeof text, lowerCase ? "%04x" : "%04X", word);
    texts.push_back(text);
  }
  return texts;
}

std::string Joined(const std::vector<std::string>& words, const std::string& separator) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
  // The separator goes before each word except the first, so a separator such as " 0x" leaves the
  // first word without its prefix.
  return text;
}

// An NEC frame carries each byte with its complement: 251 is 255 - 4 and 247 is 255 - 8, which
// gives device 4 and function 8.
const IrCode kNec = LearnedCode("Power", 38.0, NecFrame(4, 251, 8, 247), NecRepeatFrame());
const IrCode kSony = LearnedCode("Play", 40.0, SonyFrame(12, 26, 11), SonyFrame(12, 26, 11));

// What --decode prints for a learned code: the listing's line after the
// code's name, without its first tab.
std::string ExpectedLine(const IrCode& code) {
  const std::string text = ListingOf(code);
  const std::size_t name = std::string("\t\"" + code.name + "\"").size();
  // For "Power" the tab, quotes and name take 8 characters, so index 8 is the tab to leave out and
  // the text starts at 9. A length of the line feed's index minus 8 then ends just after that line
  // feed. Searching from "\tfreq=" finds the end of the right line even if decodes fill several
  // lines.
  return text.substr(name + 1, text.find('\n', text.find("\tfreq=")) - name);
}

TEST(DecodeOption, TakesCodesInEveryCommonSpelling) {
  const std::string folder = ScratchFolder("decode-spellings");
  // Fixes one expected line literally. The other expectations come from the listing code, and a
  // mistake shared by both paths would otherwise go unseen.
  ASSERT_EQ(ExpectedLine(kNec), "(NEC):4:8  EFC=053\tfreq=38.0KHz\n");
  std::vector<std::string> unquoted = Words(kNec);  // a paste without quotes
  std::vector<std::string> arguments = unquoted;
  // Here each word of the first code is an argument of its own, while the two codes after it are
  // one argument each. Three output lines in this order show that the loose words were gathered
  // into one code and that it ended at the right word.
  arguments.insert(arguments.begin(), "--decode");
  arguments.push_back(Joined(Words(kSony, true), ", "));
  arguments.push_back(Joined(Words(kNec), " 0x"));  // 0x on all words but the first
  const ToolRun run = RunTool(folder, arguments);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(run.standardOutput, ExpectedLine(kNec) + ExpectedLine(kSony) + ExpectedLine(kNec));
}

TEST(DecodeOption, ReadsACodeALineFromTheStandardInput) {
  const std::string folder = ScratchFolder("decode-input");
  // The comment, the empty line and the line of blanks must give neither output nor an error, and
  // the carriage return must not become part of the last word. In the RC5 line the words 0003 and
  // 000C are device 3 and function 12.
  const std::string input = "# codes\n\n" + Joined(Words(kSony), " ") + "\r\n  \n" +
                            "5000 0073 0000 0001 0003 000C\n" + Joined(Words(kNec), ",") + "\n";
  const ToolRun run = RunToolWithInput(folder, {"--decode"}, input);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput,
            ExpectedLine(kSony) + "(RC5):3:12\tfreq=36.0KHz\n" + ExpectedLine(kNec));
}

TEST(DecodeOption, ReportsBadCodesAndDecodesTheOthers) {
  const std::string folder = ScratchFolder("decode-bad");
  const std::string input = Joined(Words(kNec), " ") +
                            "\n"
                            "0000 006D 0001\n"                 // line 2: too short
                            "0000 006D 0002 0000 0018 0030\n"  // line 3: counts and words
                            "0000 0000 0001 0000 0018 0030\n"  // line 4: no time unit
                            "0000 00GD 0001 0000 0018 0030\n"  // line 5: not hex
                            "900A 006D 0000 0001 04FB 0812\n"  // line 6: no complement
                            "5000 0073 0000 0001 0020 000C\n"  // line 7: device of RC5
                            "7000 1234 0000 0000\n";           // line 8: not analysed
  const ToolRun run = RunToolWithInput(folder, {"--decode"}, input);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardOutput, ExpectedLine(kNec) + "freq=0.0KHz\n");
  for (const char* line : {"line 2", "line 3", "line 4", "line 5", "line 6", "line 7"}) {
    EXPECT_NE(run.standardError.find(std::string("cfgshow: code of ") + line + ": "),
              std::string::npos)
        << line << " in " << run.standardError;
  }
  EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 6);
  // Arguments are numbered as given.
  const ToolRun arguments = RunTool(folder, {"--decode", Joined(Words(kNec), " "), "12345"});
  // One bad code sets the exit status even though the good one is still printed. Good arguments
  // count too, so the bad one is number 2.
  EXPECT_EQ(arguments.exitStatus, 2);
  EXPECT_EQ(arguments.standardOutput, ExpectedLine(kNec));
  EXPECT_NE(arguments.standardError.find("cfgshow: code of argument 2: "), std::string::npos);
}

TEST(DecodeOption, WritesJsonLinesAndOutputFiles) {
  const std::string folder = ScratchFolder("decode-json");
  const ToolRun run = RunTool(folder, {"--decode", "--format=json", "-o", "codes.jsonl",
                                       Joined(Words(kNec), " "), "6000 0000 0000 0001 0030 00D1"});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, "");
  const std::string lines = ReadFileBytes(folder + "/codes.jsonl");
  ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
  // Position 0 ties the match to the start of the first line; 109 is the frequency word 006D in
  // decimal.
  EXPECT_EQ(lines.find("{\"label\":null,\"format\":0,\"frequency_word\":109,\"carrier_hz\":"), 0u);
  EXPECT_NE(lines.find("\"text\":\"\\t(NEC):4:8  EFC=053\""), std::string::npos);
  // The leading line feed ties the match to the start of the second line. The numbers are the
  // code's words in decimal: 6000 is 24576, 0030 is 48 and 00D1 is 209.
  EXPECT_NE(
      lines.find(
          "\n{\"label\":null,\"format\":24576,\"frequency_word\":null,"
          "\"carrier_hz\":36000,\"once\":null,\"repeat\":null,"
          "\"pronto\":\"6000 0000 0000 0001 0030 00D1\",\"decodes\":[{\"source\":"
          "\"pronto\",\"protocol\":\"RC6\",\"device\":48,\"subdevice\":null,"
          "\"function\":209,\"efc\":[],\"text\":\"\\t(RC6):48:209\"}],\"best\":0,\"errors\":[]}"),
      std::string::npos)
      << lines;
}

TEST(DecodeOption, ALineTooLongIsAnErrorOfItsOwn) {
  // The longest code a file holds fits many times over; a line past 4 MiB
  // is named, and the lines after it are decoded.
  const std::string folder = ScratchFolder("decode-long-line");
  const std::string longLine(std::size_t{4} << 20, '0');
  const std::string input = Joined(Words(kNec), " ") + "\n" + longLine + "0\n" + longLine + "\n" +
                            Joined(Words(kSony), " ");
  const ToolRun run = RunToolWithInput(folder, {"--decode"}, input);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardOutput, ExpectedLine(kNec) + ExpectedLine(kSony));
  EXPECT_EQ(run.standardError,
            "cfgshow: code of line 2: the line is longer than 4 MiB\n"
            "cfgshow: code of line 3: word 1 \"" +
                longLine + "\" is not a 16-bit hexadecimal number\n");
}

TEST(DecodeOption, PassesOverAByteOrderMarkAndShowsControlBytesEscaped) {
  const std::string folder = ScratchFolder("decode-controls");
  // The length 17 is given because the text holds a zero byte, at which a string made from the
  // bare literal would end.
  const std::string input =
      "\xEF\xBB\xBF" + Joined(Words(kNec), " ") + "\n" + std::string("0000 \x1B[2J\0x 0001\n", 17);
  const ToolRun run = RunToolWithInput(folder, {"--decode"}, input);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.standardOutput, ExpectedLine(kNec));
  // The escape byte and the zero byte appear as visible text. Written raw, the sequence ESC [2J
  // would clear the user's terminal.
  EXPECT_EQ(
      run.standardError,
      "cfgshow: code of line 2: word 2 \"\\x1b[2J\\x00x\" is not a 16-bit hexadecimal number\n");
  // An argument cannot hold a zero byte, so the delete character stands for the control bytes
  // here.
  const ToolRun argument = RunTool(folder, {"--decode", "0000 \x7F 0001"});
  EXPECT_EQ(argument.standardError,
            "cfgshow: code of argument 1: word 2 \"\\x7f\" is not a 16-bit hexadecimal number\n");
}

TEST(DecodeOption, AnExportKeepsTheCodesItsBoundHoldsAndCountsTheRest) {
  // Each code's durations wait for the end of the input, within the
  // export's bound: so many short codes reach it long before 64 MiB of text.
  constexpr std::size_t kCodes = 250000;
  std::string input;
  // Each line has 30 characters, 7.5 million in all, so the input itself stays far below 64 MiB.
  for (std::size_t i = 0; i < kCodes; ++i) input += "0000 006D 0001 0000 0010 0010\n";
  const ToolRun run =
      RunToolWithInput(ScratchFolder("decode-bound"), {"--decode", "-f", "lirc"}, input);
  EXPECT_EQ(run.exitStatus, 0);
  const std::string& conf = run.standardOutputBytes;
  EXPECT_LE(conf.size(), std::size_t{64} << 20);
  std::size_t written = 0;
  // Counts the exported codes by their name lines. The count is measured and not fixed, as it
  // depends on how much room each code takes within the bound.
  for (std::size_t at = conf.find("    name code_"); at != std::string::npos;
       at = conf.find("    name code_", at + 1)) {
    ++written;
  }
  ASSERT_GT(written, 0u);
  // Some codes must be left out, or the note about the bound would not be tested at all.
  ASSERT_LT(written, kCodes);
  const std::string stop =
      "export stopped at 64 MiB, " + std::to_string(kCodes - written) + " codes left out";
  EXPECT_EQ(run.standardError, "cfgshow: the standard output: " + stop + "\n");
  // The 3 covers the "# " before the note and the line feed after it, so the note must be the very
  // last line of the export.
  EXPECT_EQ(conf.substr(conf.size() - stop.size() - 3), "# " + stop + "\n");
}

TEST(WithStandInDecodeOption, ListsTheLibrarysDecodesAndHonoursItsClaims) {
  const std::string folder = ScratchFolder("decode-standin");
  // The script lets the library claim NEC and report a decode of its own. The expected output has
  // only the LIB line, without the program's own (NEC):4:8, and the fields given as -1 leave no
  // trace in it.
  WriteFileBytes(folder + "/script.txt", "claim NEC\ndecode LIB|1|-1|2|-1,-1,-1,-1|\n");
  SetEnvironment("CFGSHOW_STANDIN_SCRIPT", folder + "/script.txt");
  const ToolRun run = RunTool(folder, {"--decode", Joined(Words(kNec), " ")});
  // The variable belongs to the test process, so a later run started from it would inherit the
  // script if it were not cleared.
  ClearEnvironment("CFGSHOW_STANDIN_SCRIPT");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardOutput, "\t(LIB):1:2\n\tfreq=38.0KHz\n");
}

}  // namespace
}  // namespace cfgtest
