#include "gui/qt_settings.h"

#include "common/texts.h"

namespace parvane::gui {

namespace {
QString KeyPath(const std::string& section, const std::string& key) {
  // QSettings treats '/' as a group separator; section and key names never hold one, but a
  // stray one must not create a group.
  QString s = QString::fromStdString(section).toLower().replace('/', '_');
  QString k = QString::fromStdString(key).toLower().replace('/', '_');
  return s + '/' + k;
}
}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, kSettingsApplication, kProgramTitle) {}

std::string QtSettingsStore::Get(const std::string& section, const std::string& key) const {
  return settings_.value(KeyPath(section, key)).toString().toStdString();
}

bool QtSettingsStore::Set(const std::string& section, const std::string& key, const std::string& value) {
  settings_.setValue(KeyPath(section, key), QString::fromStdString(value));
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

}  // namespace parvane::gui
