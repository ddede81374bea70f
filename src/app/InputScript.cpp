/*
 * Reads an input script into a list of events sorted by frame. Load takes in the whole file and
 * passes it to Parse, which drops comments, splits each line into words and checks the word count
 * for the event named. The first bad line ends the parse, so a caller gets a complete script or
 * none. RunGame walks the list with one forward index, which works only because it is sorted.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/QuoteInput.h"

namespace nt::app {

namespace {

// `>>` skips runs of white space, a carriage return included, so files with CRLF line ends parse
// too and a blank line gives no words.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool ParseFloat(const std::string& s, float* out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, *out);
  // On "1.5g" from_chars has already stored 1.5 when the end test fails, so `*out` means nothing
  // after a false return. isfinite refuses "inf" and "nan", which from_chars accepts.
  return ec == std::errc() && p == e && std::isfinite(*out);
}

bool ParseFrame(const std::string& s, int64_t* out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, *out);
  // The type is signed, so "-1" parses and has to be refused by its value.
  return ec == std::errc() && p == e && *out >= 0;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              std::string* error) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Captures lineNo by reference, so the message names the line being read at the time of the
  // call.
  auto fail = [&](const std::string& why) {
    if (error) *error = fmt::format("{}:{}: {}", ClipMessage(fileName), lineNo, why);
    return std::nullopt;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    // Cuts at the first '#' wherever it stands, so "5 tap 10 20 # start" keeps four words and a
    // line with only a comment is skipped below.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    auto w = Split(raw);
    if (w.empty()) continue;
    if (w.size() < 2) return fail("expected FRAME EVENT ...");
    InputEvent ev;
    ev.line = lineNo;
    if (!ParseFrame(w[0], &ev.frame)) return fail(fmt::format("bad frame number {}", QuoteInput(w[0])));
    const std::string& kind = w[1];
    if (kind == "tilt") {
      if (w.size() != 5) return fail("tilt takes X Y Z");
      ev.kind = InputEvent::Kind::Tilt;
      for (int i = 0; i < 3; ++i) {
        if (!ParseFloat(w[2 + i], &ev.vec[i])) return fail(fmt::format("bad number {}", QuoteInput(w[2 + i])));
      }
    } else if (kind == "tap") {
      if (w.size() != 4) return fail("tap takes X Y");
      ev.kind = InputEvent::Kind::Tap;
      // Fills x and y alone; z keeps its 0.
      for (int i = 0; i < 2; ++i) {
        if (!ParseFloat(w[2 + i], &ev.vec[i])) return fail(fmt::format("bad number {}", QuoteInput(w[2 + i])));
      }
    } else if (kind == "press") {
      // Words are split at white space, so a name with a blank in it counts as several words and
      // is refused.
      if (w.size() != 3) return fail("press takes one object name");
      ev.kind = InputEvent::Kind::Press;
      ev.name = w[2];
    } else if (kind == "keydown" || kind == "keyup") {
      if (w.size() != 3) return fail(fmt::format("{} takes one key", kind));
      auto key = KeyFromName(w[2]);
      if (!key) return fail(fmt::format("unknown key {}", QuoteInput(w[2])));
      ev.kind = kind == "keydown" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      ev.key = *key;
    } else if (kind == "blur" || kind == "focus") {
      if (w.size() != 2) return fail(fmt::format("{} takes nothing", kind));
      ev.kind = kind == "blur" ? InputEvent::Kind::Blur : InputEvent::Kind::Focus;
    } else {
      return fail(fmt::format("unknown event {}", QuoteInput(kind)));
    }
    script.events.push_back(std::move(ev));
  }
  // Lines may come in any frame order: frames 10, 5, 10 become 5, 10, 10, with the two 10s as in
  // the file. A plain sort could swap a keydown and keyup of one frame and leave the key held.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = fmt::format("{}: cannot open the input script: {}", ClipMessage(path), std::strerror(errno));
    return std::nullopt;
  }
  std::stringstream ss;
  // An empty file inserts nothing and sets the stream's fail bit, but str() still gives an empty
  // string, which parses to a script without events.
  ss << f.rdbuf();
  const std::string text = ss.str();
  // No script holds a zero byte; a binary file gets one line, not its bytes.
  if (text.find('\0') != std::string::npos) {
    if (error) *error = fmt::format("{}: not a text file, so not an input script", ClipMessage(path));
    return std::nullopt;
  }
  return Parse(text, path, error);
}

}  // namespace nt::app
