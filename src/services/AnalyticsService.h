#pragma once
// The analytics service as the game uses it. The platform installs the
// implementation into EngineServices; TitleFirebaseManager and
// IngameFirebaseManager call it.
//
// The dependency check works in the background; its completion is handed to
// the caller later (on the main thread in our implementations, though a
// caller must not rely on that: it touches only this service and the log).
// Every other call is made on the main thread.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nt::game {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,        // turned off (the player opted out)
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,      // the log cannot be written
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

inline std::string_view DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

// A named event parameter: text or a 64-bit integer.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t> value;
};

// One event as the game sent it.
struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> params;
};

class AnalyticsService {
 public:
  // Names the service itself defines; the game uses these, never its own.
  static constexpr std::string_view kEventSelectContent = "select_content";
  static constexpr std::string_view kParameterContentType = "content_type";
  static constexpr std::string_view kParameterItemId = "item_id";
  static constexpr std::string_view kParameterValue = "value";
  static constexpr std::string_view kUserPropertySignUpMethod = "sign_up_method";

  using CheckCompletion = std::function<void(DependencyStatus)>;

  virtual ~AnalyticsService() = default;

  // Checks (and where it can, fixes) what the service needs; returns at once.
  virtual void CheckAndFixDependenciesAsync(CheckCompletion completion) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void SetUserId(std::string_view id) = 0;
  virtual void SetMinimumSessionDuration(int64_t milliseconds) = 0;
  virtual void SetSessionTimeoutDuration(int64_t milliseconds) = 0;
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) = 0;

  // Every event the game sent this session, in order, whether or not the
  // service recorded it.
  virtual const std::vector<AnalyticsEvent>& sentEvents() const = 0;
  // The last completed check's status name; "NotChecked" before the first
  // check, "Checking" while one runs.
  virtual std::string_view statusName() const = 0;
};

}  // namespace nt::game
