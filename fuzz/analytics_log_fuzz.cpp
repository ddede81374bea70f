// Feeds arbitrary bytes to the analytics log reader and checks what it reads
// against the lines themselves, split independently: every line (between
// line breaks, the last one without its break too) that is a whole JSON
// object is a record, in order; any other line with text is skipped and
// counted, empty lines are nothing. Then, as a crash would leave the log:
// the records read are written back one per line, the text is cut at a
// point chosen from the input (the record there torn, the next launch
// perhaps ending it with a line break and appending more), and the reader
// must give back exactly the whole records, skipping only the torn one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AnalyticsLog.h"

namespace {

using Json = nlohmann::json;
using nt::platform::AnalyticsLog;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "analytics_log_fuzz: %s\n", what.c_str());
  std::abort();
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void Expect(const std::vector<Json>& got, int skipped, const std::vector<Json>& want, int wantSkipped,
            const char* what) {
  if (got.size() != want.size()) {
    Finding(std::string(what) + ": " + std::to_string(got.size()) + " records, not " + std::to_string(want.size()));
  }
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != want[i]) Finding(std::string(what) + ": record " + std::to_string(i) + " is not its line's");
  }
  if (skipped != wantSkipped) {
    Finding(std::string(what) + ": " + std::to_string(skipped) + " lines skipped, not " + std::to_string(wantSkipped));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int skipped = -1;
  const std::vector<Json> records = AnalyticsLog::ReadRecords(text, &skipped);

  std::vector<Json> want;
  int bad = 0;
  for (std::string_view line : Lines(text)) {
    if (line.empty()) continue;
    Json j = Json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
      ++bad;
    } else {
      want.push_back(std::move(j));
    }
  }
  Expect(records, skipped, want, bad, "read");

  // The log the game would have written of these records, cut by a crash.
  std::vector<size_t> ends;  // where each record's line ends, its break included
  std::string log;
  for (const Json& r : records) {
    log += r.dump();
    log += '\n';
    ends.push_back(log.size());
  }
  if (log.empty()) return 0;
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  const size_t cut = static_cast<size_t>(h % (log.size() + 1));
  size_t whole = 0;
  while (whole < ends.size() && ends[whole] <= cut) ++whole;
  // A record cut just before its line break is whole all the same.
  const bool lastWhole = whole < ends.size() && ends[whole] - 1 == cut;
  const size_t lineStart = whole == 0 ? 0 : ends[whole - 1];
  const bool torn = !lastWhole && cut > lineStart;
  std::vector<Json> kept(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(whole + (lastWhole ? 1 : 0)));
  const std::string crashed = log.substr(0, cut);
  int skippedCrashed = -1;
  Expect(AnalyticsLog::ReadRecords(crashed, &skippedCrashed), skippedCrashed, kept, torn ? 1 : 0, "cut short");

  // The next launch ends the last line and appends what was not whole again.
  const size_t next = lastWhole ? whole + 1 : whole;
  std::string repaired = crashed;
  if (!repaired.empty() && repaired.back() != '\n') repaired += '\n';
  repaired += log.substr(next == 0 ? 0 : ends[next - 1]);
  std::vector<Json> all = kept;
  all.insert(all.end(), records.begin() + static_cast<std::ptrdiff_t>(next), records.end());
  int skippedRepaired = -1;
  Expect(AnalyticsLog::ReadRecords(repaired, &skippedRepaired), skippedRepaired, all, torn ? 1 : 0, "repaired");
  return 0;
}
