#pragma once
// Small helpers the calibration routines share: messages in the calibration window's style.


#include <string>
#include <string_view>

namespace parvane {

struct Session;
struct ModelStore;

/// Title of the calibration's messages, in the window and wherever a model is calibrated.
inline constexpr char kCalibrationMessageTitle[] = "Calibration Error";

namespace calibration_detail {

/// `name` in double-quote characters.
std::string Quoted(std::string_view name);

/// Warning box titled kCalibrationMessageTitle.
void ShowWarning(Session& session, std::string_view text);

/// Plain box: no icon, no title.
void ShowPlain(Session& session, std::string_view text);

/// Reports that the data of `name` give no finite parameters (a zero or overflowing
/// benchmark value); the row then fails instead of storing a value that is not a number.
void ShowNotComputable(Session& session, std::string_view what, std::string_view name,
                       std::string_view reason);

}  // namespace calibration_detail
}  // namespace parvane
