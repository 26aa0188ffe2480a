#pragma once
// The settings store on QSettings: an INI file of organisation "Koralsoft" in the user's
// configuration folder. Sections and keys are the store's own; letter case is ignored by
// filing every key in one spelling.

#include <QSettings>

#include "shell/settings_store.h"

namespace parvane::gui {

class QtSettingsStore : public SettingsStore {
 public:
  /// The user's store: QSettings(IniFormat, UserScope, "Koralsoft", <program title>).
  QtSettingsStore();

  std::string Get(const std::string& section, const std::string& key) const override;
  bool Set(const std::string& section, const std::string& key, const std::string& value) override;

  QSettings& Raw() { return settings_; }

 private:
  mutable QSettings settings_;
};

}  // namespace parvane::gui
