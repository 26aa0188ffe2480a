/*
 * Checks that ReportDialogError turns a dialog kind and an error number into at most one message,
 * with OK only, no icon and the given title. Open and save errors name the file, or ask for a name
 * when it is empty. The cancel code, and kinds outside those listed, show nothing.
 */
#include "shell/dialog_errors.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace parvane {
namespace {

TEST(ReportDialogError, ShowsOneTextPerKindWithOkAndNoIcon) {
  struct Case {
    int kind;
    int errorNumber;
    std::string fileName;
    std::string shown;  // empty: nothing is shown
  };
  for (const Case& c : {
           Case{kOpenFileDialog, 20477, "/data/USE.DAT", "Can not open /data/USE.DAT"},
           Case{kOpenFileDialog, 20477, "", "Enter a file name."},
           Case{kSaveFileDialog, 20477, "/data/out.dif", "Can not save /data/out.dif"},
           Case{kSaveFileDialog, 20477, "", "Enter a file name."},
           Case{kFontDialog, 24574, "x", "Error in font selection."},
           Case{kPrinterDialog, 28660, "", "Error in printer selection."},
           Case{kOpenFileDialog, kDialogCancelCode, "/data/USE.DAT", ""},
           Case{kPrinterDialog, kDialogCancelCode, "", ""},
           Case{3, 20477, "/data/USE.DAT", ""},
           Case{0, 1, "", ""},
       }) {
    // A fresh FakeUi for each case, so a message left over from one case cannot satisfy the next.
    testing::FakeUi ui;
    ReportDialogError(ui, c.kind, c.errorNumber, c.fileName, "Spreadsheet Error");
    if (c.shown.empty()) {
      EXPECT_TRUE(ui.messages.empty()) << c.kind << " " << c.errorNumber;
      continue;
    }
    ASSERT_EQ(ui.OnlyMessage(), c.shown);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui.messages[0].title, "Spreadsheet Error");
  }
}

}  // namespace
}  // namespace parvane
