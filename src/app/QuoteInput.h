#pragma once
// Input echoed back in a message (a bad number, an unknown name, a line of a
// script) is quoted and cut short: a megabyte argument or a binary file must
// not flood the terminal, and control bytes must not drive it.

#include <cstddef>
#include <string>
#include <string_view>

namespace nt::app {

// `text` in double quotes, with control bytes and broken UTF-8 shown as '?'.
// Longer than maxChars characters, it keeps its start and its end (where a
// path's file name is) around "...".
std::string QuoteInput(std::string_view text, size_t maxChars = 60);

// A whole message (a library's, which may embed input): every word longer
// than maxChars is cut the same way, control bytes shown as '?'.
std::string ClipMessage(std::string_view message, size_t maxChars = 60);

}  // namespace nt::app
