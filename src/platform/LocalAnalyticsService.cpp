/*
 * Turns analytics calls into JSON lines, held in memory and appended to a log file when one is
 * open. CheckAndFixDependenciesAsync has to come first: a worker opens the log, then a deferred
 * call passes the result to Complete, which sets the status that Record tests. Setters store their
 * value before calling Record, so a value set too early is held but its line is not written later.
 * Worker and service share only a CheckResult, read after Wait.
 */
#include "platform/LocalAnalyticsService.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/DeferredCalls.h"
#include "engine/UtcClock.h"

namespace nt::platform {

namespace {

// Four draws, padded to eight hex digits apiece, give an id of 32 characters.
std::string NewSessionId() {
  std::random_device rd;
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", rd(), rd(), rd(), rd());
}

// A read-only file system counts as a permission problem. Other codes, 0 included, become
// UnavailableOther.
game::DependencyStatus StatusOfError(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return game::DependencyStatus::UnavailablePermission;
    default: return game::DependencyStatus::UnavailableOther;
  }
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(Engine& engine, std::filesystem::path dataDir, bool optedOut)
    : engine_(engine), dir_(std::move(dataDir)), optedOut_(optedOut), session_(NewSessionId()) {
  sent_.reserve(64);
  records_.reserve(64);
}

LocalAnalyticsService::~LocalAnalyticsService() { check_.Wait(); }

std::filesystem::path LocalAnalyticsService::filePath() const {
  return dir_.empty() ? std::filesystem::path() : dir_ / AnalyticsLog::kFileName;
}

// The running check is tested first, so a repeated check shows as "Checking" even while
// available() still goes by the earlier result.
std::string_view LocalAnalyticsService::statusName() const {
  if (checking_) return "Checking";
  if (!checked_) return "NotChecked";
  return game::DependencyStatusName(status_);
}

void LocalAnalyticsService::RunCheck(CheckResult& out, const std::filesystem::path& dir, bool optedOut,
                                     bool alreadyOpen) {
  // Worker thread: touches only `out` and its own copies.
  if (optedOut) {
    out.status = game::DependencyStatus::UnavailableDisabled;
    return;
  }
  // With the log already open, out.log stays closed and Complete keeps the present one. With no
  // folder the service is available too, but its records stay in memory.
  if (dir.empty() || alreadyOpen) {
    out.status = game::DependencyStatus::Available;
    return;
  }
  out.outcome = out.log.Open(dir);
  out.status = out.outcome.ok ? game::DependencyStatus::Available : StatusOfError(out.outcome.error);
}

void LocalAnalyticsService::CheckAndFixDependenciesAsync(CheckCompletion completion) {
  // Shared by the worker and the deferred call, so the result lives until both are done with it.
  auto result = std::make_shared<CheckResult>();
  // A second check while one runs waits for the first inside Start.
  check_.Start([result, dir = dir_, optedOut = optedOut_, alreadyOpen = log_.isOpen()] {
    RunCheck(*result, dir, optedOut, alreadyOpen);
  });
  checking_ = true;
  // This needs the service to be owned by a shared_ptr; otherwise lock() fails below and the
  // completion is not called.
  std::weak_ptr<LocalAnalyticsService> self = weak_from_this();
  DeferredCalls::Of(engine_).Post(kCheckFrames, [self, result, completion = std::move(completion)] {
    // A service replaced meanwhile takes its pending answers with it.
    auto s = self.lock();
    if (!s) return;
    // If the worker needs longer than the 10 frames, the main thread blocks here, which keeps the
    // answer on the same frame and makes the result complete before it is read.
    s->check_.Wait();
    s->Complete(*result);
    if (completion) completion(result->status);
  });
}

void LocalAnalyticsService::Complete(CheckResult& result) {
  checking_ = false;
  checked_ = true;
  status_ = result.status;
  Log& log = GlobalLog();
  // The log moves in before the Record call below, so the "status" line is the first this check
  // can put in the file.
  if (result.log.isOpen()) log_ = std::move(result.log);
  if (result.outcome.repairedTornLine) log.Info("Analytics: the torn last record of {} was closed", log_.path().string());
  if (result.outcome.rotated) log.Info("Analytics: {} was full and has been rotated", log_.path().string());
  if (!result.outcome.ok && result.outcome.error != 0) {
    log.Warning("Analytics: cannot open {}: {}", filePath().string(), std::strerror(result.outcome.error));
  }
  if (status_ == game::DependencyStatus::Available) Record("status", {{"status", game::DependencyStatusName(status_)}});
}

void LocalAnalyticsService::Record(std::string_view type, nlohmann::ordered_json fields) {
  if (!available()) return;
  nlohmann::ordered_json rec = nlohmann::ordered_json::object();
  rec["time"] = UtcClock::NowIso8601();
  rec["session"] = session_;
  rec["type"] = type;
  for (auto& [k, v] : fields.items()) rec[k] = std::move(v);
  // Indent -1 keeps the record on one line, as the file format needs. The replace handler swaps
  // invalid UTF-8 for a replacement character, where the default would throw.
  std::string line = rec.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // After a failed append later records still try the file, but the error is logged once. The line
  // joins records_ either way.
  if (log_.isOpen() && !log_.Append(line) && !writeFailed_) {
    writeFailed_ = true;
    GlobalLog().Error("Analytics: cannot append to {}: {}", log_.path().string(), std::strerror(errno));
  }
  records_.push_back(std::move(line));
}

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  collection_ = enabled;
  // Record does not look at collection_, so switching collection off leaves a line as well.
  Record("collection", {{"enabled", enabled}});
}

void LocalAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
  userProperties_.insert_or_assign(std::string(name), std::string(value));
  Record("user_property", {{"name", name}, {"value", value}});
}

void LocalAnalyticsService::SetUserId(std::string_view id) {
  userId_ = std::string(id);
  Record("user_id", {{"name", "user_id"}, {"value", id}});
}

// Both settings go into the record whichever one changed, with null for one not set yet: a timeout
// of 5000 alone gives a null minimumDurationMs and a timeoutMs of 5000.
nlohmann::ordered_json LocalAnalyticsService::SessionSettings() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["minimumDurationMs"] = minSession_ ? nlohmann::ordered_json(*minSession_) : nlohmann::ordered_json();
  j["timeoutMs"] = sessionTimeout_ ? nlohmann::ordered_json(*sessionTimeout_) : nlohmann::ordered_json();
  return j;
}

void LocalAnalyticsService::SetMinimumSessionDuration(int64_t milliseconds) {
  minSession_ = milliseconds;
  Record("session_settings", SessionSettings());
}

void LocalAnalyticsService::SetSessionTimeoutDuration(int64_t milliseconds) {
  sessionTimeout_ = milliseconds;
  Record("session_settings", SessionSettings());
}

void LocalAnalyticsService::LogEvent(std::string_view name) { LogEvent(name, {}); }

void LocalAnalyticsService::LogEvent(std::string_view name, std::span<const game::AnalyticsParameter> params) {
  // Listed ahead of the collection test, so sentEvents() also holds events that are not recorded.
  sent_.push_back({std::string(name), std::vector<game::AnalyticsParameter>(params.begin(), params.end())});
  if (!collection_) return;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& p : params) {
    nlohmann::ordered_json v;
    if (const auto* s = std::get_if<std::string>(&p.value)) {
      v = *s;
    } else {
      v = std::get<int64_t>(p.value);
    }
    list.push_back({{"name", p.name}, {"value", std::move(v)}});
  }
  Record("event", {{"name", name}, {"params", std::move(list)}});
}

}  // namespace nt::platform
