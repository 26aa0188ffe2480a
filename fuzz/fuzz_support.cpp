/*
 * This file provides the scratch space for the fuzz targets: every input or sample copy is a named
 * file in one private folder. The folder is made lazily on first use and reused for the rest of
 * the process. WriteInput and CopySample both write through that folder, and any failure aborts
 * through Require.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace parvane::fuzz {

namespace fs = std::filesystem;

const std::string& Folder() {
  static const std::string folder = [] {
    // /dev/shm is preferred when it is a directory; otherwise the system temporary folder is used.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "parvane-fuzz-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the pattern's own buffer, so the pattern becomes the created
    // folder's path; the appended slash lets callers add a bare file name.
    Require(::mkdtemp(pattern.data()) != nullptr, "cannot make the fuzz folder");
    return pattern + "/";
  }();
  return folder;
}

std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = Folder() + name;
  // Truncation keeps a longer earlier input from leaving its tail behind a shorter one.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Require(static_cast<bool>(out), "cannot write the input file");
  return path;
}

std::string CopySample(const std::string& sampleName, const std::string& name) {
  std::ifstream in(std::string(PARVANE_SAMPLE_DATA) + "/" + sampleName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty read is treated as failure, so an empty sample file also aborts.
  Require(!bytes.empty(), "cannot read the sample file");
  return WriteInput(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace parvane::fuzz
