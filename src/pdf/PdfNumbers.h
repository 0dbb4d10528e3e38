#pragma once
// Numbers and strings as a PDF content stream writes them; printf's
// conversion of a double would cost more than the rest of a page.
#include <string>
#include <string_view>

namespace pdf {

void AppendInteger(std::string& out, long long value);
// At most `decimals` places, trailing zeros left off ("12.5", "-3", "0").
void AppendNumber(std::string& out, double value, int decimals = 3);
// "x y " with at most three places each.
void AppendPoint(std::string& out, double x, double y);
// The same into a buffer with room for 32 characters; gives the end.
char* WriteNumber(char* at, double value, int decimals = 3);
// A literal string "(...)" of raw bytes, escaped so a reader gets them back.
void AppendLiteral(std::string& out, std::string_view bytes);

} // namespace pdf
