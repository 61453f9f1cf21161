#pragma once
// The shortest decimal text that reads back as the same float or double, as
// std::to_chars writes it without a format (fixed or scientific notation,
// whichever is shorter, fixed on a tie), made with printf's correctly rounded
// digits and strtof/strtod alone: for a standard library without the
// floating-point to_chars (the WebAssembly build's).
#include <string>

void AppendShortestByRoundTrip(std::string& text, float value);
void AppendShortestByRoundTrip(std::string& text, double value);
