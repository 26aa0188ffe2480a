#pragma once
// The floor a file writer is measured against: the fields of a file already written, read
// beforehand, are formatted again into one buffer and written to another file with a single
// write, nothing else. A zero is written as "0" without formatting, other numbers with
// std::to_chars, any other field copied: most numbers of a model's files are zeros, and a
// floor that formatted each of them would flatter any writer that does not. Files that must
// be on disk add one flush of their file system (the program's SyncFileSystem, one syncfs),
// the least that makes a set of files durable.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "parse_floor.h"

namespace parvane::bench {

/// The fields of a text file: numbers as numbers, every other field as its text.
class FileFields {
 public:
  /// Reads the file at `path` and splits it at commas and line ends.
  explicit FileFields(const std::string& path) : bytes_(FileBytes(path)) {
    std::string_view rest = bytes_;
    while (!rest.empty()) {
      const std::size_t end = rest.find_first_of(",\r\n");
      const std::string_view text = rest.substr(0, end);
      Field field{0, text, end == std::string_view::npos || rest[end] != ','};
      const auto parsed = std::from_chars(text.data(), text.data() + text.size(), field.number);
      if (!text.empty() && parsed.ec == std::errc() && parsed.ptr == text.data() + text.size()) field.text = {};
      fields_.push_back(field);
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + (rest.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
  }

  /// The file's fields written again to `target`: a zero as "0", another number as
  /// std::to_chars gives it, any other field as it was, with commas between the fields of a
  /// line and CR LF after it.
  void WriteTo(const std::string& target) const {
    std::string out;
    out.reserve(bytes_.size() + 64);
    char number[32];
    for (const Field& field : fields_) {
      if (field.text.data()) out.append(field.text);
      else if (field.number == 0) out += '0';
      else out.append(number, std::to_chars(number, number + sizeof number, field.number).ptr);
      out.append(field.endsLine ? "\r\n" : ",");
    }
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    const ssize_t put = ::write(fd, out.data(), out.size());
    ::close(fd);
    benchmark::DoNotOptimize(put);
  }

 private:
  struct Field {
    double number;
    std::string_view text;  ///< null for a number
    bool endsLine;
  };

  std::string bytes_;
  std::vector<Field> fields_;
};

}  // namespace parvane::bench
