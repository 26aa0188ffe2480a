/*
 * Tests recovery after a failed save. SaveErrorNumber maps an error_code to one of the retryable
 * kinds, or to 0. RecoverFromSaveError asks whether to try again and returns true when the caller
 * should retry with Workspace GridFileName, which it may have changed. A refused file gets a
 * substitute name in the same folder from pickNumber, a full disk asks chooseOtherFolder for a
 * path, a device error keeps the name, and any other error is only shown.
 */
#include "shell/save_error_recovery.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>

#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane {
namespace {

// Builds an errno-style error_code in the generic category.
std::error_code Errno(int value) { return {value, std::generic_category()}; }

// Returns a number source that yields the queued numbers in turn and then keeps repeating the last
// one, so a test can script which substitute numbers are tried.
std::function<int()> Numbers(std::deque<int> numbers) {
  return [numbers = std::move(numbers)]() mutable {
    const int next = numbers.front();
    if (numbers.size() > 1) numbers.pop_front();
    return next;
  };
}

TEST(SaveErrorNumber, MapsThePlatformErrorsToTheRetryableKinds) {
  struct Case {
    std::error_code error;
    int number;
  };
  for (const Case& c : {
           Case{Errno(ENOSPC), kDiskFullError},
           Case{Errno(EDQUOT), kDiskFullError},
           Case{std::error_code(ENOSPC, std::system_category()), kDiskFullError},
           Case{Errno(EACCES), kPermissionDeniedError},
           Case{Errno(EPERM), kPermissionDeniedError},
           Case{Errno(EROFS), kPermissionDeniedError},
           Case{Errno(EIO), kDiskNotReadyError},
           Case{Errno(ENOENT), 0},
           Case{std::error_code(), 0},
       }) {
    // ENOSPC means a full disk in either category. ENOENT and an empty code give 0, meaning not
    // retryable.
    EXPECT_EQ(SaveErrorNumber(c.error), c.number) << c.error.message();
  }
}

TEST(RecoverFromSaveError, RefusedFileIsRetriedUnderASubstituteNameInTheSameFolder) {
  testing::FakeUi ui;
  ui.scriptedAnswers = {MessageAnswer::Yes};
  Workspace ws;
  ws.GridFileName = "/nonexistent-parvane/out/sheet.dif";
  SaveErrorRecovery recovery;
  // Number 42 gives KRL00042, padded to five digits, and the original extension is kept.
  recovery.pickNumber = Numbers({42});

  EXPECT_TRUE(RecoverFromSaveError(Errno(EACCES), ws, ui, "Spreadsheet Error", recovery));
  EXPECT_EQ(ws.GridFileName, "/nonexistent-parvane/out/KRL00042.dif");
  // The question is the error text, then a carriage return and "Try Again?", asked with Yes/No
  // buttons.
  ASSERT_EQ(ui.OnlyMessage(), Errno(EACCES).message() + "\rTry Again?");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(ui.messages[0].title, "Spreadsheet Error");
}

TEST(RecoverFromSaveError, SubstituteNameNeverOverwritesAnEarlierOne) {
  testing::TempFolder temp;
  // KRL00042.wk1 already exists, so 42 is passed over and the next number, 7, gives KRL00007.
  temp.MakeFile("KRL00042.wk1", "an earlier save");
  testing::FakeUi ui;
  Workspace ws;
  ws.GridFileName = temp.Path() + "Results.wk1";
  SaveErrorRecovery recovery;
  recovery.pickNumber = Numbers({42, 7});

  EXPECT_TRUE(RecoverFromSaveError(Errno(EROFS), ws, ui, "Spreadsheet Error", recovery));
  EXPECT_EQ(ws.GridFileName, temp.Path() + "KRL00007.wk1");
}

TEST(RecoverFromSaveError, DriveLetterOfAWindowsNameIsNamedAndKept) {
  testing::FakeUi ui;
  Workspace ws;
  ws.GridFileName = "c:\\out\\sheet.dif";
  SaveErrorRecovery recovery;
  recovery.pickNumber = Numbers({99998});

  EXPECT_TRUE(RecoverFromSaveError(Errno(EPERM), ws, ui, "Spreadsheet Error", recovery));
  // A name that starts with a drive letter adds " in drive C:" with the letter upper-cased, while
  // the new name keeps the lower-case "c:".
  EXPECT_EQ(ui.OnlyMessage(), Errno(EPERM).message() + " in drive C:\rTry Again?");
  EXPECT_EQ(ws.GridFileName, "c:\\out\\KRL99998.dif");
}

TEST(RecoverFromSaveError, FullDiskRetriesWhereTheUserChoosesOrGivesUp) {
  struct Case {
    bool withDialog;
    std::optional<std::string> chosen;
    bool retry;
    std::string gridFileName;
  };
  // Cases: the user picks a path, which is then used. Otherwise the dialog is cancelled, returns
  // an empty name, or is not set at all, and then there is no retry and the name stays.
  for (const Case& c : {
           Case{true, "/media/usb/sheet.dif", true, "/media/usb/sheet.dif"},
           Case{true, std::nullopt, false, "/data/out/sheet.dif"},
           Case{true, "", false, "/data/out/sheet.dif"},
           Case{false, std::nullopt, false, "/data/out/sheet.dif"},
       }) {
    testing::FakeUi ui;
    ui.scriptedAnswers = {MessageAnswer::Yes};
    Workspace ws;
    ws.GridFileName = "/data/out/sheet.dif";
    std::string askedName, askedFolder;
    SaveErrorRecovery recovery;
    if (c.withDialog) {
      recovery.chooseOtherFolder = [&](const std::string& name, const std::string& folder) {
        askedName = name;
        askedFolder = folder;
        return c.chosen;
      };
    }
    EXPECT_EQ(RecoverFromSaveError(Errno(ENOSPC), ws, ui, "Spreadsheet Error", recovery), c.retry);
    EXPECT_EQ(ws.GridFileName, c.gridFileName);
    EXPECT_EQ(ui.OnlyMessage(), Errno(ENOSPC).message() + "\rTry Again?");
    if (c.withDialog) {
      // The dialog is offered the file's own name and its folder, with a trailing separator.
      EXPECT_EQ(askedName, "sheet.dif");
      EXPECT_EQ(askedFolder, "/data/out/");
    }
  }
}

TEST(RecoverFromSaveError, DeviceErrorRetriesTheSameName) {
  testing::FakeUi ui;
  Workspace ws;
  ws.GridFileName = "/data/out/sheet.dif";
  // No SaveErrorRecovery is passed, since an I/O error retries under the same name.
  EXPECT_TRUE(RecoverFromSaveError(Errno(EIO), ws, ui, "Spreadsheet Error"));
  EXPECT_EQ(ws.GridFileName, "/data/out/sheet.dif");
  EXPECT_EQ(ui.OnlyMessage(), Errno(EIO).message() +
                                  "\rClose the drive door on a formatted diskette.\rTry Again?");
}

TEST(RecoverFromSaveError, NoMeansNoRetryAndTheNameStays) {
  // For each retryable kind, answering No stops before any renaming or folder dialog.
  for (const int error : {ENOSPC, EACCES, EIO}) {
    testing::FakeUi ui;
    ui.scriptedAnswers = {MessageAnswer::No};
    Workspace ws;
    ws.GridFileName = "/data/out/sheet.dif";
    bool dialogOpened = false;
    SaveErrorRecovery recovery;
    recovery.pickNumber = Numbers({1});
    recovery.chooseOtherFolder = [&](const std::string&, const std::string&) {
      dialogOpened = true;
      return std::optional<std::string>("/elsewhere/sheet.dif");
    };
    EXPECT_FALSE(RecoverFromSaveError(Errno(error), ws, ui, "Spreadsheet Error", recovery)) << error;
    EXPECT_EQ(ws.GridFileName, "/data/out/sheet.dif");
    EXPECT_FALSE(dialogOpened);
  }
}

TEST(RecoverFromSaveError, OtherErrorsAreShownAndNotRetried) {
  testing::FakeUi ui;
  Workspace ws;
  ws.GridFileName = "/data/out/sheet.dif";
  // ENAMETOOLONG is not a retryable kind, so it is shown as an error with OK only.
  EXPECT_FALSE(RecoverFromSaveError(Errno(ENAMETOOLONG), ws, ui, "File Error"));
  ASSERT_EQ(ui.OnlyMessage(), Errno(ENAMETOOLONG).message());
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(ws.GridFileName, "/data/out/sheet.dif");
}

}  // namespace
}  // namespace parvane
