#pragma once
// The floor a file reader is measured against: load a file straight into a buffer of its
// size and convert every comma- or line-separated field with std::from_chars, nothing else.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

namespace parvane::bench {

/// Sum of the numbers of the file at `path` (the sum keeps the work from being optimised away).
inline double ParseNumbersOnce(const std::string& path) {
  std::string text(std::filesystem::file_size(path), '\0');
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
  }
  double sum = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const char* q = p;
    while (q < end && *q != ',' && *q != '\r' && *q != '\n') ++q;
    double x = 0;
    if (std::from_chars(p, q, x).ec == std::errc()) sum += x;
    p = q + 1;
  }
  return sum;
}

}  // namespace parvane::bench
