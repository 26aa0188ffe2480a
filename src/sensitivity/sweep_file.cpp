/*
 * Reads a sweep file line by line into a SweepPlan and refuses it before anything is computed.
 * ReadSweepFile skips blank and '#' lines, rejects control characters, and passes each trimmed
 * line to ReadLine, which dispatches on the first word to one reader per keyword; every reader
 * writes into a local plan. After the last line, SpecProblem checks the whole plan for missing or
 * conflicting lines, and only then is the plan moved into the caller's. The kGroups and kReports
 * tables map sweep-file words to enums, and kGroups also backs GroupName and PerIndustry.
 */
#include "sensitivity/sweep_file.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "common/numbers.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "model/session.h"

namespace parvane::sensitivity {

namespace {

struct GroupEntry {
  ElasticityGroup group;
  const char* name;
  bool perIndustry;
};

// Looked up by a linear search in both directions; perIndustry decides whether a member number
// counts industries or households.
constexpr GroupEntry kGroups[] = {
    {ElasticityGroup::Armington, "armington", true},   {ElasticityGroup::Export, "export", true},
    {ElasticityGroup::Production, "production", true}, {ElasticityGroup::LaborSupply, "labor-supply", false},
    {ElasticityGroup::Saving, "saving", false},        {ElasticityGroup::Goods, "goods", false},
};

struct ReportEntry {
  const char* name;
  FigureRequest figure;
  bool takesIndustry;
};

// "agents" is not an entry here; ReadReport handles it as a second word after welfare.
constexpr ReportEntry kReports[] = {
    {"welfare", FigureRequest::Welfare, false},     {"efficiency", FigureRequest::Efficiency, false},
    {"mct", FigureRequest::MarginalCost, false},    {"revenue", FigureRequest::Revenue, false},
    {"price", FigureRequest::Price, true},          {"output", FigureRequest::Output, true},
};

// Splits on any whitespace; blank input gives no words.
std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Trims only spaces and tabs. "  a b \t" becomes "a b", and an all-blank line becomes empty.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// A positive whole number of at most 9 digits.
bool ReadCount(const std::string& text, int& value) {
  // The nine-digit cap keeps std::stoi within int range (999999999 is below 2^31). "0" is refused
  // by the positive check, and "007" reads as 7.
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  value = std::stoi(text);
  return value > 0;
}

// An absolute name is kept as given. A relative one is joined to the sweep file's folder and
// normalised: from /runs/s.swp, ../d/X.CFF becomes /d/X.CFF.
std::string Resolve(const std::string& sweepPath, std::string_view name) {
  const std::filesystem::path file{std::string(name)};
  if (file.is_absolute()) return file.string();
  return (std::filesystem::path(sweepPath).parent_path() / file).lexically_normal().string();
}

/// `vary GROUP all|each|N factor|level DISTRIBUTION NUMBERS...`
bool ReadVary(const std::vector<std::string>& w, int line, VariedGroup& varied, std::string& error) {
  // Five words at least: keyword, group, members, factor or level, and distribution. Whether
  // numbers are missing is left to MakeDistribution.
  if (w.size() < 5) {
    error = "vary takes GROUP all|each|NUMBER factor|level DISTRIBUTION NUMBERS";
    return false;
  }
  const auto group = std::find_if(std::begin(kGroups), std::end(kGroups), [&](const GroupEntry& g) { return w[1] == g.name; });
  if (group == std::end(kGroups)) {
    error = "unknown elasticity group \"" + w[1] + "\" (armington, export, production, labor-supply, saving, goods)";
    return false;
  }
  varied.group = group->group;
  varied.line = line;
  if (w[2] == "all") {
    varied.choice = MemberChoice::Whole;
  } else if (w[2] == "each") {
    varied.choice = MemberChoice::Each;
  } else if (ReadCount(w[2], varied.member)) {
    varied.choice = MemberChoice::One;
  } else {
    error = "\"" + w[2] + "\" is not all, each or the number of an " + (group->perIndustry ? "industry" : "household");
    return false;
  }
  if (w[3] != "factor" && w[3] != "level") {
    error = "\"" + w[3] + "\" is neither factor nor level";
    return false;
  }
  varied.factor = w[3] == "factor";
  std::vector<double> numbers;
  // Numbers begin at the sixth word. "vary armington all factor uniform 0.5 1.5" gives {0.5, 1.5}.
  for (std::size_t k = 5; k < w.size(); ++k) {
    const std::optional<double> x = ParseNumber(w[k]);
    if (!x) {
      error = "\"" + w[k] + "\" is not a number";
      return false;
    }
    numbers.push_back(*x);
  }
  // On failure MakeDistribution writes the error message itself.
  const std::optional<Distribution> d = MakeDistribution(w[4], numbers, error);
  if (!d) return false;
  varied.distribution = *d;
  return true;
}

bool ReadReport(const std::vector<std::string>& w, std::vector<ReportRequest>& reports, std::string& error) {
  // A bare "report" has no second word and falls through to the usage message.
  const auto entry = w.size() < 2 ? std::end(kReports)
                                  : std::find_if(std::begin(kReports), std::end(kReports),
                                                 [&](const ReportEntry& e) { return w[1] == e.name; });
  if (entry == std::end(kReports)) {
    error = "report takes welfare [agents], efficiency, mct, revenue, price N|all or output N|all";
    return false;
  }
  ReportRequest request{entry->figure, 0};
  if (entry->takesIndustry) {
    // Price and output need exactly three words; the third is "all" (industry 0) or an industry
    // number.
    if (w.size() != 3 || (w[2] != "all" && !ReadCount(w[2], request.industry))) {
      error = std::string(entry->name) + " takes the number of an industry or all";
      return false;
    }
  } else if (entry->figure == FigureRequest::Welfare && w.size() == 3 && w[2] == "agents") {
    request.figure = FigureRequest::WelfareAgents;
  } else if (w.size() != 2) {
    error = std::string(entry->name) + " takes no value";
    return false;
  }
  // A repeated report line is appended again, so its columns appear twice.
  reports.push_back(request);
  return true;
}

/// A data, model, assumptions or scenario line: the file it names, beside the sweep file.
bool ReadFileName(const std::string& keyword, std::string_view value, SweepPlan& plan, std::string& error) {
  if (value.empty()) {
    error = keyword + " needs a file name";
    return false;
  }
  // Any keyword other than the first three lands on scenarioPath; ReadLine calls this only for the
  // four file keywords. A repeated line overwrites the earlier path.
  std::string& target = keyword == "data"          ? plan.dataPath
                        : keyword == "model"       ? plan.modelPath
                        : keyword == "assumptions" ? plan.assumptionsPath
                                                   : plan.scenarioPath;
  // The value is the trimmed rest of the line, so a file name with inner blanks stays whole.
  target = Resolve(plan.path, value);
  return true;
}

bool ReadPeriods(const std::vector<std::string>& words, SweepPlan& plan, std::string& error) {
  // Present values need a second period to discount over.
  int periods = 0;
  if (words.size() == 2 && ReadCount(words[1], periods) && periods <= kMaxPeriods) {
    plan.periods = periods;
    return true;
  }
  error = "periods takes the last period of a dynamic run, a whole number from 1 to " + std::to_string(kMaxPeriods);
  return false;
}

// Nineteen digits cannot overflow a 64-bit unsigned value, which holds twenty; a seed of 0 is
// accepted.
bool ReadSeed(const std::vector<std::string>& words, SweepPlan& plan, std::string& error) {
  if (words.size() == 2 && words[1].size() <= 19 &&
      std::all_of(words[1].begin(), words[1].end(), [](char c) { return c >= '0' && c <= '9'; })) {
    plan.seed = std::stoull(words[1]);
    return true;
  }
  error = "seed takes a whole number of at most 19 digits";
  return false;
}

bool ReadDesign(const std::vector<std::string>& words, SweepPlan& plan, std::string& error) {
  if (words.size() == 2 && words[1] == "monte-carlo") plan.design = DrawDesign::MonteCarlo;
  else if (words.size() == 2 && words[1] == "grid") plan.design = DrawDesign::Grid;
  else if (words.size() == 2 && words[1] == "quadrature") plan.design = DrawDesign::Quadrature;
  else {
    error = "design takes monte-carlo, grid or quadrature";
    return false;
  }
  return true;
}

/// One line's keyword and value into `plan`; false with `error`.
bool ReadLine(std::string_view content, int line, SweepPlan& plan, std::string& error) {
  // The keyword runs to the first blank, or is the whole line when there is none.
  const std::size_t blank = content.find_first_of(" \t");
  const std::string keyword(content.substr(0, blank));
  const std::string_view value = blank == std::string_view::npos ? std::string_view() : TrimBlanks(content.substr(blank + 1));
  // Words splits the whole line, so words[0] is the keyword and the readers start at words[1].
  const std::vector<std::string> words = Words(content);
  if (keyword == "data" || keyword == "model" || keyword == "assumptions" || keyword == "scenario")
    return ReadFileName(keyword, value, plan, error);
  if (keyword == "base" || keyword == "policy") {
    // The second word names the control and the rest is its text: "policy shock 0:*:1 = X*1.1"
    // gives the control "shock" and the text "0:*:1 = X*1.1".
    const std::size_t space = value.find_first_of(" \t");
    const std::string_view control = value.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : TrimBlanks(value.substr(space + 1));
    return AddControl(keyword == "base" ? plan.base : plan.inlinePolicy, control, rest, error);
  }
  if (keyword == "vary") {
    VariedGroup varied;
    if (!ReadVary(words, line, varied, error)) return false;
    plan.varied.push_back(varied);
    return true;
  }
  if (keyword == "draws") {
    // A later draws line overwrites an earlier one.
    if (words.size() == 2 && ReadCount(words[1], plan.draws)) return true;
    error = "draws takes a positive whole number";
    return false;
  }
  if (keyword == "periods") return ReadPeriods(words, plan, error);
  if (keyword == "seed") return ReadSeed(words, plan, error);
  if (keyword == "design") return ReadDesign(words, plan, error);
  if (keyword == "report") return ReadReport(words, plan.reports, error);
  error = "\"" + keyword + "\" is not a sweep line (data, model, assumptions, scenario, policy, base, periods, vary, draws, seed, design, report)";
  return false;
}

/// What is missing or contradictory in a whole file; empty when nothing.
std::string SpecProblem(const SweepPlan& plan) {
  // Checks run in a fixed order and the first problem found is the one reported.
  if (plan.dataPath.empty() && plan.modelPath.empty())
    return "no data line names the pre-calibrated data file, nor a model line the calibrated model";
  if (!plan.dataPath.empty() && !plan.modelPath.empty())
    return "a data line and a model line: name the benchmark once, by its data file or by its model file";
  if (plan.assumptionsPath.empty()) return "no assumptions line names the assumptions file";
  // A policy is given by a scenario file, by any inline shock, instrument or border, or by an
  // inline regime.
  if (plan.scenarioPath.empty() && plan.inlinePolicy.shocks.empty() && plan.inlinePolicy.instruments.empty() &&
      plan.inlinePolicy.borders.empty() && !plan.inlinePolicy.regime)
    return "no scenario or policy line says what the policy changes";
  if (plan.varied.empty()) return "no vary line says which elasticities vary";
  for (const VariedGroup& v : plan.varied) {
    const bool grid = v.distribution.kind == DistributionKind::Grid;
    const std::string where = "line " + std::to_string(v.line) + ": ";
    // Each vary line is checked against the design, and the message carries that line's number.
    if (plan.design == DrawDesign::Grid && !grid) return where + "a grid design varies every group over a grid";
    if (plan.design != DrawDesign::Grid && grid) return where + "a grid of values needs the line design grid";
    if (plan.design == DrawDesign::Quadrature && !SymmetricMoments(v.distribution))
      return where + "quadrature needs a symmetric distribution (uniform, triangular with the mode in the middle, "
                     "or normal truncated symmetrically)";
  }
  // Only Monte Carlo takes its count from the file; grid and quadrature designs work out their
  // own.
  if (plan.design == DrawDesign::MonteCarlo && plan.draws == 0) return "no draws line gives the number of draws";
  if (plan.design != DrawDesign::MonteCarlo && plan.draws != 0)
    return "a grid or quadrature design sets its own number of draws: leave out the draws line";
  return {};
}

}  // namespace

const char* GroupName(ElasticityGroup group) {
  for (const GroupEntry& g : kGroups)
    if (g.group == group) return g.name;
  // An ElasticityGroup value missing from kGroups gets an empty name.
  return "";
}

bool PerIndustry(ElasticityGroup group) {
  for (const GroupEntry& g : kGroups)
    if (g.group == group) return g.perIndustry;
  return false;
}

const char* DesignName(DrawDesign design) {
  switch (design) {
    case DrawDesign::MonteCarlo: return "monte-carlo";
    case DrawDesign::Grid: return "grid";
    case DrawDesign::Quadrature: return "quadrature";
  }
  return "";
}

// Everything is read into a local plan, so the caller's plan is untouched when the file is
// refused.
bool ReadSweepFile(Session& session, const std::string& path, SweepPlan& plan) {
  SweepPlan read;
  read.path = path;
  // Shows the file's path and the reason as a warning; every refusal returns false.
  const auto refuse = [&](const std::string& text) {
    session.ui.Show(path + kCR + text, kFileErrorTitle, MessageIcon::Warning);
    return false;
  };
  try {
    ValueReader in(path);
    while (in.HasLine()) {
      const int line = in.LineNumber();
      const std::string text = in.Line();
      const std::string_view content = TrimBlanks(text);
      // The test runs on the trimmed line, so an indented '#' also marks a comment.
      if (content.empty() || content.front() == '#') continue;
      std::string error;
      // The raw line is scanned, and tab and carriage return are allowed, so CRLF files read. Byte
      // 1 as the third character is reported as code 1 at position 3.
      const auto control = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r'; });
      if (control != text.end())
        error = "a control character (code " + std::to_string(static_cast<unsigned char>(*control)) + ") at position " +
                std::to_string(control - text.begin() + 1);
      // The first line that fails ends reading; later lines are never looked at.
      if (!error.empty() || !ReadLine(content, line, read, error)) return refuse("Line " + std::to_string(line) + ": " + error);
    }
  } catch (const FileError& e) {
    return refuse(e.what());
  }
  if (const std::string problem = SpecProblem(read); !problem.empty()) return refuse(problem);
  plan = std::move(read);
  return true;
}

}  // namespace parvane::sensitivity
