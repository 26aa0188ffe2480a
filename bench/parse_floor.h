#pragma once
// The floor a file reader is measured against: load a file straight into a buffer of its
// size and convert every comma- or line-separated field with std::from_chars, nothing else.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace parvane::bench {

/// The bytes of the file at `path`, read into a buffer of its size.
inline std::string FileBytes(const std::string& path) {
  std::string bytes(std::filesystem::file_size(path), '\0');
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
  return bytes;
}

/// Sum of the numbers of the file at `path` (the sum keeps the work from being optimised away).
inline double ParseNumbersOnce(const std::string& path) {
  const std::string text = FileBytes(path);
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


/// The floor of a Lotus worksheet: load the file and walk its records, summing the doubles of
/// its NUMBER records (type 14, value at body offset 5), nothing else.
inline double ParseWk1NumbersOnce(const std::string& path) {
  const std::string bytes = FileBytes(path);
  const auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
  };
  double sum = 0;
  for (std::size_t at = 0; at + 4 <= bytes.size();) {
    const unsigned type = u16(at), length = u16(at + 2);
    if (type == 14 && length == 13 && at + 4 + 13 <= bytes.size()) {
      double x = 0;
      std::memcpy(&x, bytes.data() + at + 4 + 5, sizeof x);
      sum += x;
    }
    at += 4 + length;
  }
  return sum;
}

}  // namespace parvane::bench
