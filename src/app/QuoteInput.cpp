/*
 * Makes arbitrary input fit to print in a message. Characters splits text into printable pieces,
 * and Shorten counts those pieces and cuts out the middle when there are too many. QuoteInput
 * treats its text as one piece of input, while ClipMessage shortens word by word. Lengths are in
 * characters, not bytes, so a cut never splits a UTF-8 sequence.
 */
#include "app/QuoteInput.h"

#include <algorithm>
#include <vector>

namespace nt::app {

namespace {

// Splits `text` into printable characters: one valid UTF-8 sequence each, or
// "?" for a control byte or a byte that starts no valid sequence.
std::vector<std::string_view> Characters(std::string_view text) {
  static constexpr std::string_view kUnknown = "?";
  // The views point into `text`, which must outlive them.
  std::vector<std::string_view> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    if (b >= 0x20 && b < 0x7f) {
      len = 1;
    } else if (b >= 0xc2 && b <= 0xdf) {
      // 0xc0 and 0xc1 are left out because they could only start overlong forms.
      len = 2;
    } else if (b >= 0xe0 && b <= 0xef) {
      len = 3;
    } else if (b >= 0xf0 && b <= 0xf4) {
      len = 4;
    }
    // Tested first, so a sequence cut off by the end of the text is refused before its missing
    // bytes are read.
    bool ok = len > 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    if (ok && len == 3) {
      // No overlong forms, no surrogates.
      const auto c = static_cast<unsigned char>(text[i + 1]);
      ok = !(b == 0xe0 && c < 0xa0) && !(b == 0xed && c >= 0xa0);
    } else if (ok && len == 4) {
      const auto c = static_cast<unsigned char>(text[i + 1]);
      // Refuses overlong forms after 0xf0 and values above U+10FFFF after 0xf4.
      ok = !(b == 0xf0 && c < 0x90) && !(b == 0xf4 && c >= 0x90);
    }
    if (ok) {
      out.push_back(text.substr(i, len));
      i += len;
    } else {
      out.push_back(kUnknown);
      // Skips one byte, not the expected length, so a good character after a broken start byte is
      // kept.
      i += 1;
    }
  }
  return out;
}

std::string Shorten(std::string_view text, size_t maxChars) {
  const std::vector<std::string_view> chars = Characters(text);
  // Five is the least that leaves one character on each side of the dots.
  maxChars = std::max<size_t>(maxChars, 5);
  std::string out;
  auto append = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) out += chars[i];
  };
  if (chars.size() <= maxChars) {
    append(0, chars.size());
    return out;
  }
  // With maxChars 60 the tail is 28 and the head 29, which with the dots makes 60.
  const size_t tail = (maxChars - 3) / 2;
  append(0, maxChars - 3 - tail);
  out += "...";
  append(chars.size() - tail, chars.size());
  return out;
}

}  // namespace

std::string QuoteInput(std::string_view text, size_t maxChars) {
  std::string out(1, '"');
  out += Shorten(text, maxChars);
  out += '"';
  return out;
}

std::string ClipMessage(std::string_view message, size_t maxChars) {
  std::string out;
  size_t i = 0;
  while (i < message.size()) {
    // Only a space ends a word. A newline or tab stays inside one and becomes '?', so the message
    // keeps to one line.
    const size_t end = message.find(' ', i);
    const std::string_view word = message.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    out += Shorten(word, maxChars);
    if (end == std::string_view::npos) break;
    out += ' ';
    i = end + 1;
  }
  return out;
}

}  // namespace nt::app
