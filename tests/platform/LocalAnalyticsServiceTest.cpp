// The local analytics service: the worker-thread check and its answer on the
// main thread at a fixed frame, the record file (one object a line, torn
// lines closed and skipped, rotation), opting out, and reading records back.

#include "platform/LocalAnalyticsService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "engine/EngineServices.h"
#include "platform/LocalServices.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace nt::platform {
namespace {

namespace fs = std::filesystem;
using game::DependencyStatus;

// A file that cannot be opened reads as empty text. Binary mode keeps the bytes as they are on
// disk.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The newline that ends the last record makes no extra empty line, so the result can be compared
// with the service's own list of records.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class LocalAnalyticsServiceTest : public test::EngineFixture {
 protected:
  // An empty `dataDir` stands for the test's own temporary folder, so this helper cannot ask for
  // the in-memory service.
  LocalAnalyticsService& Install(bool optedOut = false, std::string dataDir = {}) {
    InstallLocalServices(*engine, {dataDir.empty() ? dir.path().string() : dataDir, false, optedOut});
    return analytics();
  }
  // The cast is not checked: it relies on InstallLocalServices having put the local service in
  // place first.
  LocalAnalyticsService& analytics() {
    return static_cast<LocalAnalyticsService&>(*engine->services().Get<game::AnalyticsService>());
  }
  fs::path file() const { return dir / std::string(AnalyticsLog::kFileName); }

  // Runs a check to its answer; the status, and how many frames it took.
  std::pair<std::optional<DependencyStatus>, int> Check(LocalAnalyticsService& a) {
    std::optional<DependencyStatus> status;
    a.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
      status = s;
      answeredOn = std::this_thread::get_id();
    });
    int frames = 0;
    // The limit keeps a check that gives no answer from hanging the test. The status then stays
    // empty and the caller's comparison fails.
    while (!status && frames < 100) {
      Step();
      ++frames;
    }
    return {status, frames};
  }
  // Five calls, which leave five records once the check has passed. Collection is switched on
  // first.
  void Initialise(LocalAnalyticsService& a) {
    a.SetAnalyticsCollectionEnabled(true);
    a.SetUserProperty("sign_up_method", "TestPlay");
    a.SetUserId("test_play_user_01");
    a.SetMinimumSessionDuration(10000);
    a.SetSessionTimeoutDuration(1800000);
  }

  test::TempDir dir{"nt-analytics"};
  std::thread::id answeredOn;
};

TEST_F(LocalAnalyticsServiceTest, TheCheckAnswersOnTheMainThreadAtAFixedFrame) {
  LocalAnalyticsService& a = Install();
  EXPECT_EQ(a.statusName(), "NotChecked");
  std::optional<DependencyStatus> status;
  a.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
  EXPECT_FALSE(status) << "never inside the call";
  EXPECT_EQ(a.statusName(), "Checking");
  // These steps must all pass without an answer, and the one after them brings it. The frame is
  // thus fixed by the count and not by how fast the worker thread finishes.
  for (int i = 0; i < LocalAnalyticsService::kCheckFrames; ++i) {
    Step();
    EXPECT_FALSE(status) << "frame " << i;
  }
  Step();
  EXPECT_EQ(status, DependencyStatus::Available);
  EXPECT_EQ(a.statusName(), "Available");

  // A second check on the same service answers again and takes just as many frames as the first.
  auto [again, frames] = Check(a);
  EXPECT_EQ(again, DependencyStatus::Available);
  EXPECT_EQ(frames, LocalAnalyticsService::kCheckFrames + 1);
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(LocalAnalyticsServiceTest, EveryRecordIsOneJsonObjectALineAsTheServiceKeptIt) {
  LocalAnalyticsService& a = Install();
  a.LogEvent("before_check");  // sent, but the service cannot record it yet
  ASSERT_EQ(Check(a).first, DependencyStatus::Available);
  // The check has passed here, but collection is still off, so this event is counted as sent and
  // not recorded.
  a.LogEvent("before_collection");
  Initialise(a);
  const game::AnalyticsParameter params[] = {{"content_type", std::string("high_score")},
                                             {"item_id", int64_t{3}},
                                             {"value", int64_t{1} << 40}};
  a.LogEvent("select_content", params);
  a.LogEvent("start_game");

  const auto lines = Lines(ReadText(file()));
  EXPECT_EQ(lines, a.records());
  const auto records = AnalyticsLog::ReadRecords(ReadText(file()));
  // One status record from the check, five from Initialise and the two events logged after it.
  ASSERT_EQ(records.size(), 8u);
  const char* types[] = {"status", "collection", "user_property", "user_id", "session_settings",
                         "session_settings", "event", "event"};
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& r = records[i];
    EXPECT_EQ(r.at("type"), types[i]);
    EXPECT_EQ(r.at("session"), a.sessionId());
    EXPECT_TRUE(lines[i].starts_with(R"({"time":")")) << "time, session and type lead every record";
    const std::string t = r.at("time");
    // For example 2024-01-01T00:00:00.000Z: a date of 10 characters, the T, a time of 12 with its
    // milliseconds, and the Z.
    EXPECT_EQ(t.size(), 24u);
    EXPECT_EQ(t.back(), 'Z');
  }
  EXPECT_EQ(a.sessionId().size(), 32u);
  EXPECT_EQ(records[0].at("status"), "Available");
  EXPECT_EQ(records[1].at("enabled"), true);
  EXPECT_EQ(records[2].at("name"), "sign_up_method");
  EXPECT_EQ(records[2].at("value"), "TestPlay");
  EXPECT_EQ(records[3].at("value"), "test_play_user_01");
  // Each of the two session calls writes a record, and the second one holds both values, the
  // earlier setting included.
  EXPECT_EQ(records[5].at("minimumDurationMs"), 10000);
  EXPECT_EQ(records[5].at("timeoutMs"), 1800000);
  EXPECT_EQ(records[6].at("name"), "select_content");
  // The parameters are an array of name and value pairs, so their order is kept. 1099511627776 is
  // 2 to the power of 40, which would not fit in 32 bits.
  EXPECT_EQ(records[6].at("params"), nlohmann::json::parse(R"([{"name":"content_type","value":"high_score"},
      {"name":"item_id","value":3},{"name":"value","value":1099511627776}])"));
  // An event without parameters still has the key, with an empty array.
  EXPECT_EQ(records[7].at("params"), nlohmann::json::array());

  // The game sent four events; the service recorded the two after it was ready.
  ASSERT_EQ(a.sentEvents().size(), 4u);
  EXPECT_EQ(a.sentEvents()[0].name, "before_check");
  EXPECT_EQ(a.sentEvents()[2].params.size(), 3u);
}

TEST_F(LocalAnalyticsServiceTest, OptingOutChecksUnavailableAndTouchesNothing) {
  const fs::path data = dir / "data";
  LocalAnalyticsService& a = Install(true, data.string());
  EXPECT_EQ(Check(a).first, DependencyStatus::UnavailableDisabled);
  EXPECT_EQ(a.statusName(), "UnavailableDisabled");
  Initialise(a);  // even if the game went on regardless
  a.LogEvent("start_game");
  EXPECT_TRUE(a.records().empty());
  EXPECT_FALSE(fs::exists(data / std::string(AnalyticsLog::kFileName)));
  // The list of sent events grows even when the service records nothing, so it shows what the game
  // asked for.
  EXPECT_EQ(a.sentEvents().size(), 1u);
}

TEST_F(LocalAnalyticsServiceTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file stands where a parent folder is needed, so making the data folder fails whatever
  // rights the test runs with.
  std::ofstream(dir / "plain-file") << "x";
  LocalAnalyticsService& a = Install(false, (dir / "plain-file" / "data").string());
  EXPECT_EQ(Check(a).first, DependencyStatus::UnavailableOther);
  Initialise(a);
  EXPECT_TRUE(a.records().empty());
  EXPECT_TRUE(capture->Contains("Analytics: cannot open"));
}

TEST_F(LocalAnalyticsServiceTest, InMemoryTheRecordsAreKeptAndNothingIsWritten) {
  // Called directly, because Install would replace the empty folder name with the temporary
  // folder.
  InstallLocalServices(*engine, {});
  LocalAnalyticsService& a = analytics();
  EXPECT_EQ(Check(a).first, DependencyStatus::Available);
  Initialise(a);
  // The status record and the five from Initialise.
  EXPECT_EQ(a.records().size(), 6u);
  EXPECT_TRUE(a.filePath().empty());
}

TEST_F(LocalAnalyticsServiceTest, ATornLastLineIsClosedByTheCheckAndSkippedByReaders) {
  const std::string whole = R"({"time":"2024-01-01T00:00:00.000Z","session":"s","type":"status","status":"Available"})";
  // The second line stops inside its time and has no newline. The stream is a temporary, so the
  // file is closed and written before the service opens it.
  std::ofstream(file(), std::ios::binary) << whole << "\n" << R"({"time":"2024-01-01T00:00:0)";
  LocalAnalyticsService& a = Install();
  ASSERT_EQ(Check(a).first, DependencyStatus::Available);
  EXPECT_TRUE(capture->Contains("torn last record"));
  a.SetAnalyticsCollectionEnabled(true);

  int skipped = 0;
  const auto records = AnalyticsLog::ReadRecords(ReadText(file()), &skipped);
  // Only the torn line is lost. Had the check not closed it, the new status record would have been
  // joined to it and become unreadable too.
  EXPECT_EQ(skipped, 1);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].at("session"), "s");
  EXPECT_EQ(records[1].at("type"), "status");
  EXPECT_EQ(records[2].at("type"), "collection");
}

TEST_F(LocalAnalyticsServiceTest, PastOneMebibyteTheFileIsRotatedKeepingOneOldFile) {
  LocalAnalyticsService& a = Install();
  ASSERT_EQ(Check(a).first, DependencyStatus::Available);
  a.SetAnalyticsCollectionEnabled(true);
  // With the padding a record is a little over 1000 bytes, so 2600 of them make about 2.7 million
  // bytes: enough to pass one mebibyte twice but not three times.
  const game::AnalyticsParameter pad[] = {{"pad", std::string(900, 'x')}};
  // `+=` adds the suffix to the file name itself, where `/` would name something inside it.
  const fs::path old = fs::path(file()) += std::string(AnalyticsLog::kRotatedSuffix);
  int rotations = 0;
  uintmax_t size = fs::file_size(file());
  for (int i = 0; i < 2600; ++i) {
    a.LogEvent(fmt::format("e{}", i), pad);
    const uintmax_t now = fs::file_size(file());
    EXPECT_LE(now, static_cast<uintmax_t>(AnalyticsLog::kRotateBytes));
    // The file only grows between rotations, so a size below the last one means that a new file
    // was begun.
    rotations += now < size;
    size = now;
  }
  EXPECT_EQ(rotations, 2);
  // No record lost between the two files, none doubled, in order.
  const auto current = AnalyticsLog::ReadRecords(ReadText(file()));
  const auto previous = AnalyticsLog::ReadRecords(ReadText(old));
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(previous.empty());
  // The names are `e` and a number, so without the first character they give the event's place in
  // the order. The second rotation replaced the file left by the first, so only the last two files
  // can be compared.
  const int firstCurrent = std::stoi(current.front().at("name").get<std::string>().substr(1));
  const int lastPrevious = std::stoi(previous.back().at("name").get<std::string>().substr(1));
  EXPECT_EQ(firstCurrent, lastPrevious + 1);
  EXPECT_EQ(current.back().at("name"), "e2599");
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.path().filename().string().starts_with("analytics");
  EXPECT_EQ(files, 2);
}

TEST_F(LocalAnalyticsServiceTest, AFullFileIsRotatedByTheCheck) {
  {
    // The stream lives in its own block so that it is closed, and all of it is on disk, before the
    // service looks at the file's size.
    std::ofstream out(file(), std::ios::binary);
    const std::string line = R"({"time":"t","session":"old","type":"event","name":"x","params":[]})";
    // `n` is the size before each write, and a line is still written when it equals the limit, so
    // the file ends up larger than the limit.
    for (int64_t n = 0; n <= AnalyticsLog::kRotateBytes; n += static_cast<int64_t>(line.size()) + 1) out << line << '\n';
  }
  LocalAnalyticsService& a = Install();
  ASSERT_EQ(Check(a).first, DependencyStatus::Available);
  EXPECT_EQ(AnalyticsLog::ReadRecords(ReadText(file())).size(), 1u);  // the new status record
  EXPECT_EQ(AnalyticsLog::ReadRecords(ReadText(fs::path(file()) += ".1")).front().at("session"), "old");
}

}  // namespace
}  // namespace nt::platform
