#pragma once
// A calibrated household's choice of labor supply and saving re-solved at other factor
// prices, from which the calibration reports the implied elasticities.

namespace parvane {

struct Session;

struct HouseholdResponse {
  bool ok = false;
  double laborSupply = 0;
  double saving = 0;     ///< value of saving
  double netWage = 0;    ///< wage after the marginal income taxes
  double netReturn = 0;  ///< return to capital after the marginal income taxes
};

/// Re-solves household h's goods-leisure and saving choice with the wage multiplied by
/// `wageFactor` and the return to capital by `returnFactor`, all other prices at the
/// benchmark. Income and income taxes depend on the labor supplied: the choice is the
/// exact root of the household's income (whatever the feedback of leisure on income), and
/// a polynomial tax's marginal rates are taken round until they settle.
/// At factors (1, 1) a consistently calibrated household reproduces its benchmark labor
/// supply and saving. Fails without a message unless `incomeTaxDone` (the transfers and tax
/// functions it uses must be calibrated) and when the benchmark labor supply or saving is
/// not positive (no elasticity is defined there); after "Unstable elasticity combination."
/// when no positive income is consistent or the marginal rates do not settle within 100
/// rounds; after a guarded power's message.
HouseholdResponse SimulateHouseholdResponse(Session& session, int h, double wageFactor,
                                            double returnFactor, bool incomeTaxDone);

}  // namespace parvane
