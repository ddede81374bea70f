// Reading the analytics record file back: whole records only.

#include "platform/AnalyticsLog.h"

#include <gtest/gtest.h>

namespace nt::platform {
namespace {

TEST(AnalyticsLogTest, ReadersSkipWhatIsNotARecord) {
  const struct {
    const char* text;
    size_t records;
    int skipped;
  } cases[] = {
      {"", 0, 0},
      {"\n\n", 0, 0},
      {"{\"a\":1}\n{\"a\":2}\n", 2, 0},
      {"{\"a\":1}\n{\"a\":", 1, 1},        // torn last line
      {"{\"a\":1}", 1, 0},                 // a last line without its end is still whole
      {"[1]\n42\n\"x\"\n{\"a\":1}\n", 1, 3},  // not objects
      {"\xff\xfe\n{\"a\":1}\r\n", 1, 1},  // bytes that are no JSON; a CR is whitespace
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int skipped = -1;
    EXPECT_EQ(AnalyticsLog::ReadRecords(c.text, &skipped).size(), c.records);
    EXPECT_EQ(skipped, c.skipped);
  }
}

}  // namespace
}  // namespace nt::platform
