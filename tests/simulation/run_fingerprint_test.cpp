// The fingerprints a run's record keeps of its period files. Records written by earlier
// versions hold them, so they must stay 64-bit FNV-1a of the file's bytes, however they are
// computed.

#include <gtest/gtest.h>

#include <string>

#include "common/text_file.h"
#include "model/model_file.h"
#include "simulation/dynamic_run.h"
#include "simulation/dynamic_run_files.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

TEST(RunFingerprint, IsFnv1aOfTheFilesBytes) {
  testing::TempFolder folder;
  // The published FNV-1a (64-bit) values of these texts.
  EXPECT_EQ(FileFingerprint(folder.MakeFile("empty", "")), 0xcbf29ce484222325ULL);
  EXPECT_EQ(FileFingerprint(folder.MakeFile("a", "a")), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(FileFingerprint(folder.MakeFile("foobar", "foobar")), 0x85944171f73967e8ULL);
}

// Periods are hashed several at a time; each must still get its own file's fingerprint,
// whatever the sizes beside it and however many periods fill the last group.
TEST(RunFingerprint, EachPeriodOfASequenceHasItsFilesOwnFingerprint) {
  testing::TempFolder folder;
  for (const int last : {0, 3, 5}) {
    SCOPED_TRACE("periods 0.." + std::to_string(last));
    for (int p = 0; p <= last; ++p) {
      const std::string model = SequenceFileName(folder.Path(), kBasePrefix, p);
      testing::WriteFileBytes(model, std::string(static_cast<std::size_t>(37 * p), 'm') + std::to_string(p));
      testing::WriteFileBytes(DataFileNameFor(model), std::string(static_cast<std::size_t>(1000 - 90 * p), 'd'));
    }
    const std::vector<PeriodFingerprint> fingerprints = SequenceFingerprints(folder.Path(), kBasePrefix, last);
    ASSERT_EQ(fingerprints.size(), static_cast<std::size_t>(last + 1));
    for (int p = 0; p <= last; ++p) {
      const std::string model = SequenceFileName(folder.Path(), kBasePrefix, p);
      EXPECT_EQ(fingerprints[static_cast<std::size_t>(p)].model, FileFingerprint(model)) << "period " << p;
      EXPECT_EQ(fingerprints[static_cast<std::size_t>(p)].data, FileFingerprint(DataFileNameFor(model))) << "period " << p;
    }
  }
}

TEST(RunFingerprint, AMissingPeriodFileIsNamed) {
  testing::TempFolder folder;
  const std::string model = SequenceFileName(folder.Path(), kBasePrefix, 0);
  testing::WriteFileBytes(model, "m");
  testing::WriteFileBytes(DataFileNameFor(model), "d");
  try {
    SequenceFingerprints(folder.Path(), kBasePrefix, 1);
    ADD_FAILURE() << "a missing period was not reported";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("BASE_001.VZM or its data file cannot be read: ", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace parvane
