// Feeds arbitrary bytes to the input script parser and checks what it makes
// of them against the lines themselves:
// - an accepted script has one event per line with words (after '#'
//   comments), in frame order and, within a frame, in line order; each event
//   holds what its line says, and written back as a line it parses to the
//   same event;
// - a rejected script names a line that fails on its own, after lines that
//   all parse, and that line is outside the format (a line of the plain form
//   FRAME KIND ARGS with known names and in-range numbers must be accepted).
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "TextOracle.h"
#include "app/InputScript.h"

using nt::app::InputEvent;
using nt::app::InputScript;

namespace {

// Given to the parser as the script's name; CheckRejected expects error texts to begin with it.
const std::string kFile = "fuzz.txt";

// Aborting is what makes the fuzzer keep the input as a failure. The checks rely on this not
// returning: code after a failed check indexes words and lines without testing again.
[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "input_script_fuzz: %s\n", what.c_str());
  std::abort();
}

// A fixed set of six characters, free of the locale and of the trouble std::isspace has with
// negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The lines as the format counts them, each cut at '#' and split into words.
std::vector<std::vector<std::string>> Lines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  // Lines without words stay in the result as empty lists, so that line n is at index n - 1. A
  // final line break starts no further line: "a\n\nb\n" gives three lines, the second empty.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::vector<std::string> words;
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && IsSpace(line[i])) ++i;
      size_t j = i;
      while (j < line.size() && !IsSpace(line[j])) ++j;
      if (j > i) words.push_back(line.substr(i, j - i));
      i = j;
    }
    lines.push_back(std::move(words));
    start = end + 1;
  }
  return lines;
}

// The number of words after the kind; -1 marks an unknown kind.
int Arity(const std::string& kind) {
  if (kind == "tilt") return 3;
  if (kind == "tap") return 2;
  if (kind == "press" || kind == "keydown" || kind == "keyup") return 1;
  return -1;
}

// A false result does not mean the parser must refuse the word, only that this check makes no
// claim about it.
bool IsFrameText(const std::string& w) {
  if (w.empty() || w.size() > 18) return false;  // 18 digits always fit 64 bits
  for (char c : w) {
    if (!fuzz::IsDigit(c)) return false;
  }
  return true;
}

// Script numbers carry a sign only when negative.
bool IsPlainNumber(const std::string& w) {
  return !w.empty() && w[0] != '+' && fuzz::IsDecimalText(w) && fuzz::FloatValue(w).inRange;
}

// A line in the plain form the format describes.
bool IsPlainLine(const std::vector<std::string>& w) {
  if (w.size() < 2 || !IsFrameText(w[0])) return false;
  const int arity = Arity(w[1]);
  if (arity < 0 || static_cast<int>(w.size()) != 2 + arity) return false;
  if (w[1] == "tilt" || w[1] == "tap") {
    for (size_t i = 2; i < w.size(); ++i) {
      if (!IsPlainNumber(w[i])) return false;
    }
  }
  if (w[1] == "keydown" || w[1] == "keyup") return nt::KeyFromName(w[2]).has_value();
  return true;
}

const char* KindName(InputEvent::Kind k) {
  switch (k) {
    case InputEvent::Kind::Tilt: return "tilt";
    case InputEvent::Kind::Tap: return "tap";
    case InputEvent::Kind::Press: return "press";
    case InputEvent::Kind::KeyDown: return "keydown";
    case InputEvent::Kind::KeyUp: return "keyup";
  }
  return "?";
}

// Without a precision, to_chars writes the shortest text that reads back to the same float, so the
// round trip can be compared exactly. 64 characters are ample for that.
std::string Shortest(float f) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, res.ptr);
}

// Rebuilds a script line from the event alone, for CheckAccepted to parse again. Tilt writes three
// numbers and tap two, matching Arity.
std::string LineOf(const InputEvent& e) {
  std::string line = fmt::format("{} {}", e.frame, KindName(e.kind));
  const int n = e.kind == InputEvent::Kind::Tilt ? 3 : e.kind == InputEvent::Kind::Tap ? 2 : 0;
  for (int i = 0; i < n; ++i) line += " " + Shortest(e.vec[i]);
  if (e.kind == InputEvent::Kind::Press) line += " " + e.name;
  if (e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp) line += " " + std::string(nt::KeyName(e.key));
  return line;
}

bool SameEvent(const InputEvent& a, const InputEvent& b) {
  if (a.kind != b.kind || a.frame != b.frame) return false;
  switch (a.kind) {
    case InputEvent::Kind::Tilt: return a.vec == b.vec;
    case InputEvent::Kind::Tap: return a.vec.x == b.vec.x && a.vec.y == b.vec.y;
    case InputEvent::Kind::Press: return a.name == b.name;
    default: return a.key == b.key;
  }
}

// The event agrees with the words of its line.
void CheckEvent(const InputEvent& e, const std::vector<std::string>& w) {
  if (w.size() < 2 || w[1] != KindName(e.kind)) Finding(fmt::format("line {}: event of another kind", e.line));
  // This also guards the reads of w[2] further down, as each known kind has at least one argument.
  if (static_cast<int>(w.size()) != 2 + Arity(w[1])) Finding(fmt::format("line {}: wrong number of words", e.line));
  char* end = nullptr;
  const long long frame = std::strtoll(w[0].c_str(), &end, 10);
  if (*end != '\0' || frame != e.frame || e.frame < 0) Finding(fmt::format("line {}: frame {} from \"{}\"", e.line, e.frame, w[0]));
  if (e.kind == InputEvent::Kind::Tilt || e.kind == InputEvent::Kind::Tap) {
    for (size_t i = 2; i < w.size(); ++i) {
      const float v = std::strtof(w[i].c_str(), &end);
      const float got = e.vec[static_cast<int>(i - 2)];
      // A NaN differs from itself and so fails the comparison; an infinity could equal its reading
      // and needs the isfinite test.
      if (*end != '\0' || v != got || !std::isfinite(got)) {
        Finding(fmt::format("line {}: number {} from \"{}\"", e.line, got, w[i]));
      }
    }
  } else if (e.kind == InputEvent::Kind::Press) {
    if (e.name != w[2]) Finding(fmt::format("line {}: press of another name", e.line));
  } else if (nt::KeyName(e.key) != w[2]) {
    Finding(fmt::format("line {}: key {} from \"{}\"", e.line, nt::KeyName(e.key), w[2]));
  }
}

void CheckAccepted(const InputScript& script, const std::vector<std::vector<std::string>>& lines) {
  std::vector<int> eventLines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty()) eventLines.push_back(static_cast<int>(i) + 1);
  }
  if (script.events.size() != eventLines.size()) Finding("not one event per line with words");
  // Indexed by line number from 1, hence the extra slot.
  std::vector<bool> seen(lines.size() + 1, false);
  for (size_t k = 0; k < script.events.size(); ++k) {
    const InputEvent& e = script.events[k];
    if (e.line < 1 || e.line > static_cast<int>(lines.size()) || lines[static_cast<size_t>(e.line) - 1].empty() ||
        seen[static_cast<size_t>(e.line)]) {
      Finding(fmt::format("event names line {}, which has no event of its own", e.line));
    }
    seen[static_cast<size_t>(e.line)] = true;
    if (k > 0) {
      const InputEvent& p = script.events[k - 1];
      // Equal frames must keep their line order, so a sort that is not stable would be caught
      // here.
      if (p.frame > e.frame || (p.frame == e.frame && p.line > e.line)) Finding("events out of frame and line order");
    }
    CheckEvent(e, lines[static_cast<size_t>(e.line) - 1]);

    std::string error;
    const auto again = InputScript::Parse(LineOf(e), kFile, &error);
    if (!again || again->events.size() != 1 || !SameEvent(again->events[0], e)) {
      Finding(fmt::format("line {} written back as \"{}\" parses differently ({})", e.line, LineOf(e), error));
    }
  }
}

// Expects errors of the form "fuzz.txt:3:" and more text, and takes the line number from there to
// find the line at fault.
void CheckRejected(const std::string& text, const std::string& error,
                   const std::vector<std::vector<std::string>>& lines) {
  const std::string prefix = kFile + ":";
  if (error.compare(0, prefix.size(), prefix) != 0) Finding("error does not name the file: " + error);
  size_t pos = prefix.size();
  int line = 0;
  auto res = std::from_chars(error.data() + pos, error.data() + error.size(), line);
  // The end of the text is tested before the character after the number is read.
  if (res.ec != std::errc() || res.ptr == error.data() + error.size() || *res.ptr != ':') {
    Finding("error does not name a line: " + error);
  }
  if (line < 1 || line > static_cast<int>(lines.size()) || lines[static_cast<size_t>(line) - 1].empty()) {
    Finding("error names a line without words: " + error);
  }
  const auto& words = lines[static_cast<size_t>(line) - 1];
  if (IsPlainLine(words)) Finding("a line in the plain format was rejected: " + error);

  // The lines before it parse, and the line fails on its own.
  size_t cut = 0;
  for (int n = 1; n < line; ++n) cut = text.find('\n', cut) + 1;
  std::string ignored;
  if (!InputScript::Parse(text.substr(0, cut), kFile, &ignored)) Finding("the lines before the named one fail: " + ignored);
  const size_t next = text.find('\n', cut);
  const std::string own = text.substr(cut, next == std::string::npos ? std::string::npos : next - cut);
  std::string ownError;
  if (InputScript::Parse(own, kFile, &ownError)) Finding("the named line parses on its own: " + error);
  // Comparing through the colon keeps a line number such as 10 from passing as 1.
  if (ownError.compare(0, prefix.size() + 2, prefix + "1:") != 0) Finding("a single bad line is not line 1: " + ownError);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The lines are split here without the parser's help, so both outcomes are judged against an
  // independent reading.
  const auto lines = Lines(text);
  std::string error;
  const auto script = InputScript::Parse(text, kFile, &error);
  if (script) {
    CheckAccepted(*script, lines);
  } else {
    CheckRejected(text, error, lines);
  }
  return 0;
}
