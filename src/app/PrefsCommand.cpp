/*
 * Prints or changes saved settings without starting the game. The constructor registers the
 * subcommands, and the parse then fills this object's strings. Run makes the chosen folder's store
 * active, calls Dump or Set, and puts the previous store back. Dump and Set work on whichever
 * store is active, so they depend on Run having set it up.
 */
#include "app/PrefsCommand.h"

#include <memory>
#include <ostream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/QuoteInput.h"
#include "app/RunOptions.h"
#include "core/EncryptedPrefs.h"
#include "core/PrefsKeys.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"

namespace nt::app {

namespace {

using game::EncryptedPrefs;
using game::PrefsKeyInfo;
using game::PrefsStoreKind;
using game::PrefsValueKind;

// Routes the store's log lines to the command's error stream while it runs.
class StreamLogSink final : public LogSink {
 public:
  // Keeps a reference, so the stream must outlive the sink; Run removes the sink from the global
  // log before it returns.
  explicit StreamLogSink(std::ostream& os) : os_(os) {}
  void Write(LogLevel level, std::string_view line) override {
    os_ << '[' << LogLevelName(level) << "] " << line << '\n';
  }

 private:
  std::ostream& os_;
};

// Opens the data folder's store and makes it the active one for the command.
class ScopedStore {
 public:
  // The earlier store is noted before SetActive replaces it. It is borrowed, not owned.
  explicit ScopedStore(const std::string& dir) : previous_(&PrefsStore::Active()), store_(dir) {
    PrefsStore::SetActive(&store_);
  }
  // The body runs before store_ is destroyed, so the active pointer is moved off this store while
  // it still exists.
  ~ScopedStore() { PrefsStore::SetActive(previous_); }

 private:
  PrefsStore* previous_;
  PrefsStore store_;
};

std::string KnownKeys() {
  std::string s;
  for (const auto& k : game::AllPrefsKeys()) {
    if (!s.empty()) s += ", ";
    s += k.key;
  }
  return s;
}

}  // namespace

PrefsCommand::PrefsCommand(CLI::App& cli) {
  prefs_ = cli.add_subcommand("prefs", "Show or change the saved settings");
  // Exactly one action is required, so a bare `prefs` is a parse error and Run can take "not dump"
  // to mean set.
  prefs_->require_subcommand(1);
  dump_ = prefs_->add_subcommand("dump", "Print every saved setting as one JSON object");
  // Shares dataDir_ with the same option of `set`; one action runs per call, so they can't clash.
  dump_->add_option("--data-dir", dataDir_, "Folder of saves (default: the game's)");
  set_ = prefs_->add_subcommand("set", "Write one saved setting");
  set_->add_option("KEY", key_, "Setting name, as printed by dump")->required();
  set_->add_option("VALUE", value_, "An integer, or true/false")->required();
  set_->add_option("--data-dir", dataDir_, "Folder of saves (default: the game's)");
}

bool PrefsCommand::selected() const { return prefs_->parsed(); }

int PrefsCommand::Run(const std::string& fallbackDataDir, std::ostream& out, std::ostream& err) const {
  auto sink = std::make_shared<StreamLogSink>(err);
  GlobalLog().AddSink(sink);
  // The pass phrase and salt are read now, so the environment of this call applies.
  EncryptedPrefs::ResetEnc();
  int code = 0;
  {
    // The inner block ends the store's life while the sink is still attached, so a line logged
    // during its teardown reaches `err`.
    ScopedStore store(dataDir_.empty() ? fallbackDataDir : dataDir_);
    code = dump_->parsed() ? Dump(out) : Set(err);
  }
  GlobalLog().RemoveSink(sink.get());
  return code;
}

int PrefsCommand::Dump(std::ostream& out) const {
  // The ordered type prints keys in the order of the key table; plain json would sort them by
  // name.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  PrefsStore& store = PrefsStore::Active();
  for (const PrefsKeyInfo& k : game::AllPrefsKeys()) {
    const std::string key(k.key);
    if (k.store == PrefsStoreKind::Plain) {
      j[key] = store.GetInt(key, k.defaultValue);
    } else if (k.kind == PrefsValueKind::Bool) {
      // The table holds defaults as integers, so a Bool key's default is turned into true or false
      // here.
      j[key] = EncryptedPrefs::LoadBool(key, k.defaultValue != 0);
    } else {
      j[key] = EncryptedPrefs::LoadInt(key, k.defaultValue);
    }
  }
  out << j.dump(2) << '\n';
  return kExitOk;
}

int PrefsCommand::Set(std::ostream& err) const {
  const PrefsKeyInfo* k = game::FindPrefsKey(key_);
  if (!k) {
    err << "neon-tunnel: unknown setting " << QuoteInput(key_) << " (known: " << KnownKeys() << ")\n";
    return kExitUsage;
  }
  // At most one of these gets a value, chosen by the key's kind. Both empty means the text didn't
  // parse, and nothing has been written yet.
  std::optional<int> number;
  std::optional<bool> flag;
  if (k->kind == PrefsValueKind::Int) {
    number = EncryptedPrefs::ParseInt(value_);
  } else {
    flag = EncryptedPrefs::ParseBool(value_);
  }
  if (!number && !flag) {
    err << "neon-tunnel: \"" << key_ << "\" takes "
        << (k->kind == PrefsValueKind::Int ? "a 32-bit integer" : "true or false") << ", not " << QuoteInput(value_)
        << '\n';
    return kExitUsage;
  }

  // A failed save is noticed by the log: if the count of errors has changed after the write, the
  // command reports failure. The count is therefore taken just before the write.
  const int errorsBefore = GlobalLog().count(LogLevel::Error);
  const std::string key(k->key);
  if (k->store == PrefsStoreKind::Plain) {
    PrefsStore& store = PrefsStore::Active();
    store.SetInt(key, *number);
    store.Save();
  } else if (flag) {
    EncryptedPrefs::SaveBool(key, *flag);
  } else if (k->savedAsText) {
    // Keys marked savedAsText go through SaveString, so the number is turned into its text first.
    EncryptedPrefs::SaveString(key, EncryptedPrefs::IntText(*number));
  } else {
    EncryptedPrefs::SaveInt(key, *number);
  }
  if (GlobalLog().count(LogLevel::Error) != errorsBefore) {
    err << "neon-tunnel: \"" << key_ << "\" was not saved\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace nt::app
