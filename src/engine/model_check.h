#pragma once
// The check of a model's parameters before a solve, and the preparation of the solver: the
// derived constants of the demand and supply functions, the tolerance schedule, the taxes
// that may serve as revenue instruments, and accounts in line with the current parameters.

#include <optional>
#include <string>
#include <string_view>

#include "model/model_store.h"

namespace parvane {

struct Session;

/// The name under which composite column c is reported (a consumer good, an industry's
/// capital replacement, "Fixed Investment", ...); none for the columns that are not goods
/// of their own (consumer goods beyond C, the export and import compositions).
std::optional<std::string> CompositeLabel(const ModelStore& store, int c);

/// Reports every parameter problem together in one warning box under `title` (as every
/// later message) and returns false, deriving
/// nothing. Otherwise, for a static solve or the first period of a dynamic run
/// (CurrentPeriod < 1): CountDown = 12, AvailableInstruments, the production, Armington,
/// saving and leisure constants, and the levels, tax factors, import prices and shares and
/// tax revenues. In a later period only the tolerance schedule is preset (CurrentTolerance =
/// 2048 x Tolerance, CountDown = 11), so the first period's constants stay. False, after a
/// message, also when an Armington constant or an import share cannot be computed.
/// Always sets TotalLaborSupply, TotalCapitalSupply and Leisure.
bool CheckModel(Session& session, std::string_view title);

}  // namespace parvane
