/*
 * Sets up a demonstration model in a session. The counts are stored first so that allocation can
 * size the model. The distinct filler then writes a different value into every model and data
 * field. Afterwards the names and the scalar settings are overwritten with readable values.
 */
#include "synthetic/demo_model.h"

#include "common/texts.h"
#include "model/model_layout.h"

namespace parvane {

bool BuildDemonstrationModel(Session& session, int n, int c, int h) {
  ModelStore& m = session.model;
  m.NumIndustries = n;
  m.NumConsumerGoods = c;
  m.NumHouseholds = h;
  // On failure the three counts stay set in the model and nothing is filled.
  if (!AllocateModel(m, session.ui)) return false;

  layout::DistinctFiller filler;
  layout::ModelBody(filler, m);
  layout::DataBody(filler, m);
  for (int i = 1; i <= n; ++i) m.IndustryName(i) = "Industry " + std::to_string(i);
  for (int k = 1; k <= c; ++k) m.ConsumerGoodName(k) = "Consumer good " + std::to_string(k);
  // Agents run from 0 to h + 2: inventories at 0, households 1 to h, then the two governments.
  m.AgentName(0) = kInventoriesName;
  for (int a = 1; a <= h; ++a) m.AgentName(a) = "Households, group " + std::to_string(a);
  m.AgentName(h + 1) = "Federal Govt.";
  m.AgentName(h + 2) = "State and Local";

  m.ModelDescription = "Demonstration model, every value distinct";
  m.RateOfReturn = 1;
  m.WageRate = 1;
  m.ExchangeRate = 1;
  m.CalibrationSetting = 0.5;
  m.BaseSavingGoodPrice = 1;
  m.Tolerance = 0.001;
  m.IncomeScale = 1;
  m.IncomeTaxDegree = 3;
  m.PolynomialIncomeTax = true;
  m.FederalTaxRates(0, 0) = 1234.5;
  m.StateTaxRates(0, 0) = 678.25;
  m.TaxSystemCode = "F 2F 1F 3S 2S 0S 3";  // Federal origin principle, State/Local destination
  SetBorderAdjustmentFromCode(m);
  m.ComputedGNE = m.BenchmarkGNP;
  SyncSavingGoodPrice(m);
  return true;
}

}  // namespace parvane
