/*
 * Keeps scores and achievement progress in memory, mirrors them to one file and shows them in a
 * panel. The constructor loads the file; reports change data_ first and then call Save, which
 * writes the whole of it again. Results reach handlers some frames later through DeferredCalls,
 * not inside the request. Sign-in needs Initialize and then Activate, while reports test only the
 * offline flag and their arguments. Both Show methods fill a LeaderboardView::Content and share
 * the one panel that OpenView finds or makes.
 */
#include "platform/LocalGamesService.h"

#include <cmath>
#include <random>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/DeferredCalls.h"
#include "engine/UtcClock.h"

namespace nt::platform {

namespace {

std::string NewPlayerId() {
  std::random_device rd;
  // The first draw fills the high 32 bits and the second the low ones, so the id has 16 hex
  // digits.
  const uint64_t id = (static_cast<uint64_t>(rd()) << 32) ^ rd();
  return fmt::format("local-{:016x}", id);
}

// "12,345,678"
std::string Grouped(int64_t v) {
  // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it
  // directly would overflow.
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one before the 2
    // (six left) and one before the 5 (three left). The i > 0 test stops "123456" from starting
    // with a comma.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return v < 0 ? "-" + out : out;
}

// The date of a stored UTC time ("2024-05-01T…" gives "2024-05-01").
std::string DateOf(const std::string& time) { return time.substr(0, std::min<size_t>(time.size(), 10)); }

// Whole values drop the decimal: 50.0 gives "50%", 33.33 gives "33.3%".
std::string PercentText(double p) {
  return std::floor(p) == p ? fmt::format("{}%", static_cast<int>(p)) : fmt::format("{:.1f}%", p);
}

}  // namespace

LocalGamesService::LocalGamesService(Engine& engine, std::filesystem::path dataDir, bool offline)
    : engine_(engine), offline_(offline) {
  // Without a folder file_ stays empty, which turns Load and Save into no-ops. With the error_code
  // overload, a folder that cannot be made does not throw, and the service still starts.
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    file_ = dataDir / LeaderboardFile::kFileName;
  }
  Load();
}

void LocalGamesService::Load() {
  if (file_.empty()) return;
  Log& log = GlobalLog();
  std::string text;
  bool exists = false;
  const bool read = AtomicFile::Read(file_, text, exists);
  if (read && !exists) return;  // first launch
  int skipped = 0;
  std::optional<LeaderboardFile> parsed;
  if (read) parsed = LeaderboardFile::Parse(text, &skipped);
  if (parsed) {
    data_ = std::move(*parsed);
    // The dropped entries remain in the file until the next Save writes the data without them.
    if (skipped > 0) log.Warning("Games service: {} entries of {} were unreadable and are dropped", skipped, file_.string());
    return;
  }
  std::string error;
  // Reached when the file could not be read or Parse refused it as a whole. Moving it aside keeps
  // its content and frees the name for the next Save.
  std::filesystem::path aside = AtomicFile::MoveAside(file_, error);
  const char* reason = read ? "is damaged" : "cannot be read";
  if (aside.empty()) {
    // Keep the player's file untouched rather than overwrite it later.
    writable_ = false;
    log.Error("Games service: {} {}; it could not be moved aside ({}), so scores will not be saved this session",
              file_.string(), reason, error);
    return;
  }
  log.Error("Games service: {} {}; moved to {} and the boards start empty", file_.string(), reason, aside.string());
}

bool LocalGamesService::Save() {
  // Memory-only running counts as saved, so reports still answer with success.
  if (file_.empty()) return true;
  if (!writable_) {
    GlobalLog().Error("Games service: not saved: the damaged {} is still in place", file_.string());
    return false;
  }
  AtomicFile::Failure failure;
  if (!AtomicFile::Write(file_, data_.ToText(), failure, writeInterruptForTest)) {
    if (!failure.what.empty()) GlobalLog().Error("Games service: {}", failure.Text());
    return false;
  }
  return true;
}

// The posted call holds just the handler and the result, so it does not depend on the service
// still being there.
void LocalGamesService::Answer(int frames, ResultHandler handler, bool success) {
  if (!handler) return;
  DeferredCalls::Of(engine_).Post(frames, [handler = std::move(handler), success] { handler(success); });
}

void LocalGamesService::Initialize(const game::GamesClientConfiguration&) { initialized_ = true; }

// Calling this before Initialize leaves the service inactive, and Authenticate then answers false.
void LocalGamesService::Activate() { active_ = initialized_; }

void LocalGamesService::Authenticate(ResultHandler handler) {
  if (!active_) {
    GlobalLog().Warning("Games service: sign-in asked before the service was initialised and made active");
    Answer(kAnswerFrames, std::move(handler), false);
    return;
  }
  // Settled at the time of the request; the deferred call only applies it.
  const bool success = !offline_;
  std::weak_ptr<LocalGamesService> self = weak_from_this();
  DeferredCalls::Of(engine_).Post(kSignInFrames, [self, handler = std::move(handler), success] {
    if (auto s = self.lock()) {
      s->signedIn_ = success;
      // The player is made once, at the first successful sign-in, and kept in the file. A failed
      // Save here does not turn the sign-in into a failure.
      if (success && !s->data_.player) {
        s->data_.player = LeaderboardFile::Player{NewPlayerId(), UtcClock::NowIso8601()};
        s->Save();
      }
      GlobalLog().Info(success ? "Games service: signed in" : "Games service: sign-in failed (offline)");
    }
    // Outside the lock() test, so the caller gets its answer even if the service has gone
    // meanwhile.
    if (handler) handler(success);
  });
}

void LocalGamesService::ReportScore(int64_t score, std::string_view leaderboardId, ResultHandler handler) {
  if (offline_ || leaderboardId.empty()) {
    GlobalLog().Info("Games service: score {} not reported: {}", score,
                     offline_ ? "offline" : "no leaderboard identifier");
    Answer(kAnswerFrames, std::move(handler), false);
    return;
  }
  const auto result = data_.AddScore(leaderboardId, score, UtcClock::NowIso8601());
  // A score already on the board changes nothing, so it succeeds without a write. BelowCutOff does
  // save, because the "newest" mark was taken off the board. If Save fails, the handler gets false
  // but the score stays in data_ and goes out with the next successful Save.
  const bool ok = result == LeaderboardFile::AddResult::AlreadyOnBoard || Save();
  Answer(kAnswerFrames, std::move(handler), ok);
}

void LocalGamesService::ReportProgress(std::string_view achievementId, double percent, ResultHandler handler) {
  // NaN and infinity are refused here, before they reach the clamping in RaiseProgress.
  if (offline_ || achievementId.empty() || !std::isfinite(percent)) {
    GlobalLog().Info("Games service: progress of \"{}\" not reported: {}", achievementId,
                     offline_ ? "offline" : "no identifier or no finite percentage");
    Answer(kAnswerFrames, std::move(handler), false);
    return;
  }
  // Progress that does not rise counts as success without a write: with 50 stored, a report of 30
  // answers true and 50 stays.
  const bool ok = !data_.RaiseProgress(achievementId, percent, UtcClock::NowIso8601()) || Save();
  Answer(kAnswerFrames, std::move(handler), ok);
}

// Returns a copy, empty for an unknown identifier, so later reports do not change what the caller
// holds.
std::vector<game::LeaderboardEntry> LocalGamesService::Leaderboard(std::string_view leaderboardId) const {
  auto it = data_.boards.find(leaderboardId);
  return it == data_.boards.end() ? std::vector<game::LeaderboardEntry>{} : it->second;
}

std::vector<game::AchievementEntry> LocalGamesService::Achievements() const {
  std::vector<game::AchievementEntry> out;
  for (const auto& [id, a] : data_.achievements) out.push_back(a);
  return out;
}

LeaderboardView* LocalGamesService::view() const {
  LeaderboardView* v = view_.get();
  // The panel belongs to the scene it was made in. After a scene change the old one counts as
  // absent, and OpenView makes another in the current scene.
  return v && &v->scene() == engine_.scene() ? v : nullptr;
}

bool LocalGamesService::viewOpen() const {
  LeaderboardView* v = view();
  return v && v->isOpen();
}

LeaderboardView* LocalGamesService::OpenView() {
  if (LeaderboardView* v = view()) return v;
  Scene* scene = engine_.scene();
  if (!scene) return nullptr;
  LeaderboardView* v = LeaderboardView::Create(*scene);
  view_.Reset(v);
  return v;
}

void LocalGamesService::ShowLeaderboardUI(std::string_view leaderboardId) {
  std::string id(leaderboardId);
  // With no identifier given, the board whose identifier sorts first is shown.
  if (id.empty() && !data_.boards.empty()) id = data_.boards.begin()->first;
  const std::vector<game::LeaderboardEntry> board = Leaderboard(id);

  LeaderboardView::Content c;
  c.title = "LEADERBOARD";
  c.header = {"RANK", "SCORE", "DATE"};
  c.emptyText = "No scores yet";
  int newestRank = 0;
  // The loop runs over the whole board, not just the rows shown, to find the rank of the newest
  // score. At index 13 that score has no row, so the subtitle adds "your latest: #14"; at rank 10
  // its marked row is enough.
  for (size_t i = 0; i < board.size(); ++i) {
    const auto& e = board[i];
    if (e.newest) newestRank = static_cast<int>(i) + 1;
    if (i < static_cast<size_t>(LeaderboardView::kRows)) c.rows.push_back({{std::to_string(i + 1), Grouped(e.score), DateOf(e.time)}, e.newest});
  }
  c.subtitle = id;
  if (newestRank > LeaderboardView::kRows) c.subtitle += fmt::format("   |   your latest: #{}", newestRank);
  if (offline_) c.subtitle += "   |   offline: scores on this device";

  LeaderboardView* v = OpenView();
  if (!v) {
    GlobalLog().Warning("Games service: no scene to show the leaderboard in");
    return;
  }
  v->Show(c);
  GlobalLog().Info("Games service: LEADERBOARD {} shown, {} scores", id, board.size());
}

void LocalGamesService::ShowAchievementsUI() {
  LeaderboardView::Content c;
  c.title = "ACHIEVEMENTS";
  c.header = {"ACHIEVEMENT", "PROGRESS", "DATE"};
  c.emptyText = "No achievements yet";
  c.marker = "DONE";
  // Every achievement gets a row, in identifier order, though the panel shows only the first ten.
  // The subtitle counts from these rows: 12 achievements with 3 at 100 percent give "3 of 12
  // complete".
  for (const auto& [id, a] : data_.achievements) {
    c.rows.push_back({{id, PercentText(a.percent), DateOf(a.time)}, a.percent >= 100.0});
  }
  c.subtitle = fmt::format("{} of {} complete", std::count_if(c.rows.begin(), c.rows.end(), [](const auto& r) { return r.marked; }),
                           c.rows.size());
  if (offline_) c.subtitle += "   |   offline";

  LeaderboardView* v = OpenView();
  if (!v) {
    GlobalLog().Warning("Games service: no scene to show the achievements in");
    return;
  }
  v->Show(c);
  GlobalLog().Info("Games service: ACHIEVEMENTS shown, {} achievements", data_.achievements.size());
}

}  // namespace nt::platform
