#pragma once
// Shared pieces of the fuzz targets: each input is written to a file in a private folder
// (readers take paths, and the checked open is fuzzed too), messages go nowhere,
// and a found fault ends the run with abort() so libFuzzer keeps the input.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/null_ui.h"
#include "model/model_layout.h"
#include "model/session.h"

namespace parvane::fuzz {

/// A folder of this process, under /dev/shm when there is one (files there cost no disk).
const std::string& Folder();

/// Writes `size` bytes to `name` in Folder() and returns its path.
std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size);

/// Copies a file of the sample workspace into Folder() under `name`; returns the new path.
std::string CopySample(const std::string& sampleName, const std::string& name);

/// Stops the run when `ok` is false, naming what broke.
inline void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

/// Visits every stored field of a layout and checks that every number is finite.
class FiniteCheck {
 public:
  void Values(std::initializer_list<layout::Field> fields) {
    for (const layout::Field& f : fields)
      if (f.real) Require(std::isfinite(*f.real), "a number read is not finite");
  }
  void Text(std::string&) {}
};

}  // namespace parvane::fuzz
