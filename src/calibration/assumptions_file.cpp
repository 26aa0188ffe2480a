/*
 * Converts calibration assumptions between a ModelStore and the line-based assumptions file, and
 * reads such a file against the loaded data. AssumptionsFromStore copies the store's settings and
 * its per-agent, per-industry and per-government values into a CalibrationAssumptions.
 * ApplyAssumptions copies them back, bounded by the store's own dimensions. WriteAssumptionsFile
 * emits the header line and then agents, industries and governments in the same order that
 * ReadBody consumes them, so the two must change together. ReadAssumptionsFile reads the header
 * first and reads the body only when no positive count disagrees with the data.
 */
#include "calibration/assumptions_file.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text_file.h"
#include "common/ui.h"

namespace parvane {

namespace {

// Lower and upper bounds handed to ValueReader::Count for each integer read in the header.
constexpr int kSmallest = -32768, kLargest = 32767;

/// A name on its own line; a line break inside it would shift every later item.
std::string OneLine(std::string text) {
  // Each CR or LF becomes a blank, so a name with an embedded line break is still written and read
  // back as one Line.
  std::replace_if(text.begin(), text.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
  return text;
}

// Reads the first line in the order the writer emits it: three counts, two plain numbers, then the
// P/E ratio and tax degree as counts; nothing is compared with the data yet.
void ReadHeader(ValueReader& in, CalibrationAssumptions& a) {
  a.numIndustries = in.Count(kSmallest, kLargest, "the number of industries");
  a.numHouseholds = in.Count(kSmallest, kLargest, "the number of households");
  a.numConsumerGoods = in.Count(kSmallest, kLargest, "the number of consumer goods");
  a.calibrationSetting = in.Number();
  a.savingGoodPrice = in.Number();
  a.peRatio = in.Count(kSmallest, kLargest, "the P/E ratio");
  a.incomeTaxDegree = in.Count(kSmallest, kLargest, "the degree of the income tax");
}

std::vector<std::string> DifferingCounts(const CalibrationAssumptions& a, const ModelStore& data) {
  // A count of zero or less on either side is not compared: a file with 5 households passes
  // against data with 0, while 5 against 6 differs.
  const auto differs = [](int file, int loaded) { return file > 0 && loaded > 0 && file != loaded; };
  std::vector<std::string> differing;
  // The order of these checks fixes the order of the names in the warning message.
  if (differs(a.numHouseholds, data.NumHouseholds)) differing.emplace_back("households");
  if (differs(a.numIndustries, data.NumIndustries)) differing.emplace_back("industries");
  if (differs(a.numConsumerGoods, data.NumConsumerGoods)) differing.emplace_back("consumer goods");
  return differing;
}

/// Everything after line 1, in the loaded data's dimensions.
void ReadBody(ValueReader& in, const ModelStore& data, CalibrationAssumptions& a) {
  // Sizes come from the loaded data, not the file header; this is only called after
  // DifferingCounts found no disagreement.
  const int households = data.NumHouseholds;
  // The two agents after the households are the governments: with H=3, agents 1..3 read Beta,
  // Omega, SubBeta and a name, while agents 4 and 5 read only SubBeta and a name.
  a.agents.resize(static_cast<std::size_t>(households + 2));
  for (int agent = 1; agent <= households + 2; ++agent) {
    CalibrationAssumptions::Agent& entry = a.agents[static_cast<std::size_t>(agent - 1)];
    if (agent <= households) {
      entry.beta = in.Number();
      entry.omega = in.Number();
    }
    entry.subBeta = in.Number();
    // The name is a whole line after SubBeta, which is why the writer flattens line breaks in
    // names.
    entry.name = in.Line();
  }
  a.industries.resize(static_cast<std::size_t>(data.NumIndustries));
  for (CalibrationAssumptions::Industry& entry : a.industries) {
    entry.exportElasticity = in.Number();
    entry.armington = in.Number();
    entry.sigma = in.Number();
  }
  // Both governments, Federal first, each read two exclusions and then one marginal rate per
  // household of the loaded data.
  for (CalibrationAssumptions::Government& g : a.governments) {
    g.savingExcluded = in.Number();
    g.capitalExcluded = in.Number();
    g.marginalRates.resize(static_cast<std::size_t>(households));
    for (double& rate : g.marginalRates) rate = in.Number();
  }
}

}  // namespace

// The store is 1-based and the vectors are 0-based, so agent k lands at agents[k-1]; only
// Armington parameter 2 of each industry is kept.
CalibrationAssumptions AssumptionsFromStore(const ModelStore& m) {
  CalibrationAssumptions a;
  a.numIndustries = m.NumIndustries;
  a.numHouseholds = m.NumHouseholds;
  a.numConsumerGoods = m.NumConsumerGoods;
  a.calibrationSetting = m.CalibrationSetting;
  a.savingGoodPrice = m.SavingGoodPrice;
  a.peRatio = m.PERatio;
  a.incomeTaxDegree = m.IncomeTaxDegree;
  // Governments also get Beta and Omega copied here; the writer leaves them out because their
  // index is not below numHouseholds.
  for (int agent = 1; agent <= m.NumHouseholds + 2; ++agent)
    a.agents.push_back({m.Beta(agent), m.Omega(agent), m.SubBeta(agent), m.AgentName(agent)});
  for (int i = 1; i <= m.NumIndustries; ++i)
    a.industries.push_back({m.ExportElasticity(i), m.ArmingtonParams(i, 2), m.Sigma(i)});
  // g is 0 for Federal and 1 for State/Local, matching both the governments array and
  // IncomeTaxFunction's first index.
  for (int g = 0; g <= 1; ++g) {
    CalibrationAssumptions::Government& entry = a.governments[static_cast<std::size_t>(g)];
    entry.savingExcluded = m.IncomeTaxFunction(g, income_tax::kSavingExclusion);
    entry.capitalExcluded = m.IncomeTaxFunction(g, income_tax::kCapitalExclusion);
    for (int h = 1; h <= m.NumHouseholds; ++h) entry.marginalRates.push_back(m.MarginalTaxRate(g, h));
  }
  return a;
}

// The three counts and savingGoodPrice stay as the store has them.
void ApplyAssumptions(const CalibrationAssumptions& a, ModelStore& m) {
  m.CalibrationSetting = a.calibrationSetting;
  // A degree of 0 in the file becomes 1 (linear) and 12 becomes 8; PolynomialIncomeTax follows the
  // clamped degree.
  m.PERatio = std::clamp(a.peRatio, 1, 100);
  m.IncomeTaxDegree = std::clamp(a.incomeTaxDegree, 1, 8);
  m.PolynomialIncomeTax = m.IncomeTaxDegree > 1;
  // Each loop stops at the shorter of the file content and the store dimension, so store values
  // beyond a short vector keep their old contents.
  const int agents = std::min(static_cast<int>(a.agents.size()), m.NumHouseholds + 2);
  for (int agent = 1; agent <= agents; ++agent) {
    const CalibrationAssumptions::Agent& entry = a.agents[static_cast<std::size_t>(agent - 1)];
    if (agent <= m.NumHouseholds) {
      m.Beta(agent) = entry.beta;
      m.Omega(agent) = entry.omega;
    }
    m.SubBeta(agent) = entry.subBeta;
    m.AgentName(agent) = entry.name;
  }
  const int industries = std::min(static_cast<int>(a.industries.size()), m.NumIndustries);
  for (int i = 1; i <= industries; ++i) {
    const CalibrationAssumptions::Industry& entry = a.industries[static_cast<std::size_t>(i - 1)];
    m.ExportElasticity(i) = entry.exportElasticity;
    m.ArmingtonParams(i, 2) = entry.armington;
    m.Sigma(i) = entry.sigma;
  }
  for (int g = 0; g <= 1; ++g) {
    const CalibrationAssumptions::Government& entry = a.governments[static_cast<std::size_t>(g)];
    m.IncomeTaxFunction(g, income_tax::kSavingExclusion) = entry.savingExcluded;
    m.IncomeTaxFunction(g, income_tax::kCapitalExclusion) = entry.capitalExcluded;
    // Same bound for rates: an empty rate vector leaves every store rate of that government
    // unchanged.
    const int households = std::min(static_cast<int>(entry.marginalRates.size()), m.NumHouseholds);
    for (int h = 1; h <= households; ++h) m.MarginalTaxRate(g, h) = entry.marginalRates[static_cast<std::size_t>(h - 1)];
  }
}

// The leading blank stands where a minus sign would, so non-negative and negative rates line up.
std::string MarginalRateLine(double rate) {
  return (rate < 0 ? "" : " ") + FormatFileNumber(rate);
}

void WriteAssumptionsFile(const CalibrationAssumptions& a, const std::string& path) {
  // After SafeFileWriter is opened, every line is written before Commit, the last step.
  SafeFileWriter out(path);
  out.Values({static_cast<double>(a.numIndustries), static_cast<double>(a.numHouseholds),
              static_cast<double>(a.numConsumerGoods), a.calibrationSetting, a.savingGoodPrice,
              static_cast<double>(a.peRatio), static_cast<double>(a.incomeTaxDegree)});
  for (std::size_t agent = 0; agent < a.agents.size(); ++agent) {
    const CalibrationAssumptions::Agent& entry = a.agents[agent];
    // Only agents whose 0-based index is below numHouseholds, meaning the households, get Beta and
    // Omega, mirroring ReadBody's agent <= households test.
    if (static_cast<int>(agent) < a.numHouseholds) out.Values({entry.beta, entry.omega});
    out.Value(entry.subBeta);
    out.Line(OneLine(entry.name));
  }
  for (const CalibrationAssumptions::Industry& entry : a.industries)
    out.Values({entry.exportElasticity, entry.armington, entry.sigma});
  for (const CalibrationAssumptions::Government& g : a.governments) {
    out.Values({g.savingExcluded, g.capitalExcluded});
    for (const double rate : g.marginalRates) out.Line((rate < 0 ? "" : " ") + out.NumberText(rate));
  }
  out.Commit();
}

// The header and body come from one ValueReader in sequence.
AssumptionsRead ReadAssumptionsFile(const std::string& path, const ModelStore& data) {
  ValueReader in(path);
  AssumptionsRead read;
  ReadHeader(in, read.assumptions);
  read.differingCounts = DifferingCounts(read.assumptions, data);
  // On differing counts only the header fields are filled; agents, industries and marginal rates
  // stay empty.
  if (read.differingCounts.empty()) ReadBody(in, data, read.assumptions);
  return read;
}

// A title line followed by one tab-indented line per differing count, each line preceded by kCR.
std::string WrongAssumptionsFileMessage(const std::string& assumptionsPath, const std::string& dataPath,
                                        const std::vector<std::string>& differingCounts) {
  std::string text = "Wrong file! \"" + assumptionsPath + "\" and \"" + dataPath + "\" have" + kCR +
                     "different numbers of:";
  for (const std::string& count : differingCounts) text += std::string(kCR) + "\t" + count;
  return text;
}

}  // namespace parvane
