#pragma once
// Numbers written as the listing and Pronto hex write them, appended to a
// text without going through printf.
#include <cstddef>
#include <cstdint>
#include <string>

// Decimal, with a minus sign for a negative value ("%d").
void AppendDecimal(std::string& text, std::int64_t value);

// Decimal of at least width digits, zeros in front ("%03d" for width 3).
void AppendZeroPadded(std::string& text, std::uint64_t value, int width);

// Upper-case hexadecimal of at least minDigits digits, zeros in front
// ("%X" for 1, "%04X" for 4, "%08X" for 8).
void AppendHex(std::string& text, std::uint64_t value, int minDigits = 1);

// The same three written at out, which has room for kNumberTextRoom bytes
// (a width or minDigits beyond kNumberTextRoom counts as kNumberTextRoom); each
// returns the end of what it wrote.
constexpr std::size_t kNumberTextRoom = 48;
char* WriteDecimal(char* out, std::int64_t value);
char* WriteZeroPadded(char* out, std::uint64_t value, int width);
char* WriteHex(char* out, std::uint64_t value, int minDigits = 1);

// Four upper-case hexadecimal digits ("%04X" of a 16-bit word).
void AppendHexWord(std::string& text, std::uint16_t word);

// Each word as four upper-case hexadecimal digits and a blank ("%04X ").
void AppendHexWordsWithBlanks(std::string& text, const std::uint16_t* words, std::size_t count);
// The same written at out, which has room for 5 * count bytes; returns the
// end of what was written.
char* WriteHexWordsWithBlanks(char* out, const std::uint16_t* words, std::size_t count);

// One digit after the point, rounded to nearest with ties to even on the
// exact value ("%.1f" of a float that is not negative).
void AppendFixed1(std::string& text, float value);
// The same written at out, which has room for kNumberTextRoom bytes; returns
// the end of what was written.
char* WriteFixed1(char* out, float value);

// The shortest decimal text that reads back as the same value.
void AppendShortest(std::string& text, float value);
void AppendShortest(std::string& text, double value);
