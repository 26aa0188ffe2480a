#include "shell/recent_files.h"

#include <algorithm>

#include "common/file_lookup.h"
#include "shell/paths.h"

namespace parvane {

namespace {

std::string FileKey(int index) { return "File" + std::to_string(index); }

}  // namespace

RecentFileList::RecentFileList(int last, FileCheck fileExists)
    : last_(std::max(last, 0)),
      fileExists_(fileExists ? std::move(fileExists) : FileCheck(FileExists)),
      items_(static_cast<std::size_t>(last_) + 1) {}

void RecentFileList::LoadRecentFiles(const SettingsStore& settings, const std::string& section) {
  // Each file added goes first, so adding the stored items from the last one up leaves
  // "File0" first again; adding them from the top would reverse the list at every load.
  for (int i = last_; i >= 0; --i) {
    const std::string path = settings.Get(section, FileKey(i));
    if (!path.empty()) AddRecentFile(path);
  }
}

void RecentFileList::AddRecentFile(const std::string& path) {
  // The path is kept as given: on a file system that heeds letter case, an upper-cased
  // copy would name no file and drop out at the next clean.
  for (const std::string& item : items_) {
    if (EqualNoCase(item, path)) return;
  }
  std::rotate(items_.rbegin(), items_.rbegin() + 1, items_.rend());
  items_.front() = path;
  CleanRecentFiles();
}

void RecentFileList::CleanRecentFiles() {
  std::vector<std::string> kept;
  kept.reserve(items_.size());
  for (std::string& item : items_) {
    if (!item.empty() && fileExists_(item)) kept.push_back(std::move(item));
  }
  kept.resize(items_.size());
  items_ = std::move(kept);
}

void RecentFileList::SaveRecentFiles(SettingsStore& settings, const std::string& section) {
  CleanRecentFiles();
  // Unused keys are cleared too: a stale value left there would bring back, at the next
  // load, a file that had dropped off the end of the list.
  for (int k = 0; k <= last_; ++k) {
    const std::string& item = items_[static_cast<std::size_t>(k)];
    if (!item.empty() || !settings.Get(section, FileKey(k)).empty()) {
      settings.Set(section, FileKey(k), item);
    }
  }
}

std::optional<std::string> RecentFileList::FileToOpen(int index) {
  if (index < 0 || index > last_) return std::nullopt;
  const std::string path = items_[static_cast<std::size_t>(index)];
  if (!path.empty() && fileExists_(path)) return path;
  CleanRecentFiles();
  return std::nullopt;
}

}  // namespace parvane
