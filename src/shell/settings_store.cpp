/*
 * Keeps settings as section/key/value strings. MemorySettingsStore holds them in first-set order
 * with case-insensitive lookup. IniSettingsStore wraps one: it fills it from the file once at
 * construction and rewrites the whole file from it on every Set. Escape and Unescape carry any
 * text intact through the line-based format, and WriteFile replaces the file through a temporary
 * one. UserSettingsFolder picks the folder for such a file from the environment.
 */
#include "shell/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/file_lookup.h"
#include "common/text_file.h"

namespace parvane {

namespace fs = std::filesystem;

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Escapes what would break the line structure. Keys and section names also escape the
// characters that mark a section, a comment or the end of the key.
std::string Escape(const std::string& text, bool keyOrSection) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\\') {
      out += "\\\\";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7F ||
               (keyOrSection && std::strchr("=[];#", ch) != nullptr)) {
      // Two uppercase hex digits follow: a tab becomes "\x09", and in a key or section name '='
      // becomes "\x3D". This way the first raw '=' on a line always ends the key.
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// Reverses Escape; a backslash that starts no known escape stands for itself, so a hand
// edited file with a Windows path in it still reads.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[i + 1];
    if (next == '\\') {
      out += '\\';
      ++i;
    } else if (next == 'n') {
      out += '\n';
      ++i;
    } else if (next == 'r') {
      out += '\r';
      ++i;
    } else if (next == 'x' && i + 3 < text.size() && HexValue(text[i + 2]) >= 0 &&
               HexValue(text[i + 3]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
      i += 3;
    } else {
      // "C:\temp" reads back unchanged: "\t" is no known escape, so the backslash is kept and the
      // 't' is copied on the next pass. A "\x" without two hex digits after it stays literal in
      // the same way.
      out += '\\';
    }
  }
  return out;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text; the loop resumes after what was written, and an
    // interruption by a signal (EINTR) repeats the call.
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string MemorySettingsStore::Get(const std::string& section, const std::string& key) const {
  for (const Section& s : sections_) {
    // Set never adds a second section whose name differs only in letter case, so at most one
    // section matches.
    if (!EqualNoCase(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      if (EqualNoCase(e.key, key)) return e.value;
    }
  }
  return {};
}

bool MemorySettingsStore::Set(const std::string& section, const std::string& key,
                              const std::string& value) {
  Section* target = nullptr;
  for (Section& s : sections_) {
    if (EqualNoCase(s.name, section)) {
      target = &s;
      break;
    }
  }
  // A new section goes at the end, which keeps the first-set order WriteFile writes in.
  if (target == nullptr) target = &sections_.emplace_back(Section{section, {}});
  for (Entry& e : target->entries) {
    if (EqualNoCase(e.key, key)) {
      e.value = value;
      return true;
    }
  }
  target->entries.push_back({key, value});
  return true;
}

IniSettingsStore::IniSettingsStore(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  const bool exists = fs::exists(path_, ec);
  // A failed existence check is treated like an unreadable file, so Set never overwrites it.
  if (ec) {
    readFailed_ = true;
    lastError_ = path_ + ": " + ec.message();
    return;
  }
  if (!exists) return;

  // Through the program's one checked open: a pipe or device in place of the settings
  // file must not hang the start.
  std::vector<std::string> lines;
  try {
    lines = ReadTextLines(path_);
  } catch (const FileError& e) {
    readFailed_ = true;
    lastError_ = path_ + ": " + e.what();
    return;
  }
  std::string section;
  bool inSection = false;
  for (const std::string& line : lines) {
    // Comment marks count only at the start of a line, and nothing is trimmed: " key = v" gives
    // key " key " and value " v".
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      section = Unescape(std::string_view(line).substr(1, line.size() - 2));
      inSection = true;
      continue;
    }
    const std::size_t equals = line.find('=');
    // Key lines before the first section header are dropped. A key repeated in the file keeps its
    // last value, because Set overwrites it.
    if (!inSection || equals == std::string::npos) continue;
    values_.Set(section, Unescape(std::string_view(line).substr(0, equals)),
                Unescape(std::string_view(line).substr(equals + 1)));
  }
}

std::string IniSettingsStore::Get(const std::string& section, const std::string& key) const {
  return values_.Get(section, key);
}

bool IniSettingsStore::Set(const std::string& section, const std::string& key,
                           const std::string& value) {
  // The memory copy is updated first, so the value reads back in this run even when the file
  // cannot be written.
  values_.Set(section, key, value);
  // Rewriting a file that could not be read would throw away every value it holds.
  if (readFailed_) return false;
  return WriteFile();
}

bool IniSettingsStore::WriteFile() {
  std::string text;
  for (const MemorySettingsStore::Section& s : values_.Sections()) {
    if (!text.empty()) text += '\n';
    text += '[' + Escape(s.name, true) + "]\n";
    for (const MemorySettingsStore::Entry& e : s.entries) {
      text += Escape(e.key, true) + '=' + Escape(e.value, false) + '\n';
    }
  }

  const fs::path target(path_);
  std::error_code ec;
  // An error here is not reported by itself; mkstemp in the missing folder then fails and records
  // errno.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

  // mkstemp replaces the six X's with a unique suffix and creates the file beside the target. The
  // rename then stays within one file system and replaces the target in one step.
  std::string temporary = path_ + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    lastError_ = path_ + ": " + std::generic_category().message(errno);
    return false;
  }
  // Flushed to disk before the rename, so the new name never points at an empty file.
  bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // errno is saved before close can change it. Later steps overwrite it only when all earlier ones
  // succeeded, so lastError_ names the first failure.
  int savedErrno = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    savedErrno = errno;
  }
  if (written && ::rename(temporary.c_str(), path_.c_str()) != 0) {
    written = false;
    savedErrno = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    lastError_ = path_ + ": " + std::generic_category().message(savedErrno);
    return false;
  }
  // Syncing the folder makes the rename itself durable; a failure here is ignored because the new
  // file is already in place.
  if (target.has_parent_path()) {
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
  }
  lastError_.clear();
  return true;
}

std::string UserSettingsFolder(const EnvironmentLookup& getEnv) {
  if (!getEnv) return {};
  // Example: with XDG_CONFIG_HOME unset and HOME "/home/u" the result is "/home/u/.config/"
  // followed by kSettingsApplication and '/'. An empty lookup function gives an empty folder.
  std::string base;
  // A relative XDG_CONFIG_HOME is invalid and must be ignored.
  if (const auto config = getEnv("XDG_CONFIG_HOME"); config && !config->empty() &&
                                                      config->front() == '/') {
    base = *config;
  } else if (const auto home = getEnv("HOME"); home && !home->empty()) {
    base = *home;
    if (base.back() != '/') base += '/';
    base += ".config";
  } else {
    return {};
  }
  if (base.back() != '/') base += '/';
  return base + kSettingsApplication + '/';
}

}  // namespace parvane
