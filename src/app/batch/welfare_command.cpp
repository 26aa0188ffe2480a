#include <iomanip>
#include <sstream>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "common/numbers.h"
#include "engine/accounts.h"
#include "model/model_file.h"
#include "results/welfare.h"
#include "shell/captions.h"

namespace parvane::batch {

namespace {

constexpr char kAmountPattern[] = " ########0.00000 ";
constexpr char kSharePattern[] = " ###0.000000 ";

std::string Cell(const std::string& text, int width) {
  std::ostringstream out;
  out << std::setw(width) << text;
  return out.str();
}

int PrintWelfare(Session& session, const std::string& path) {
  session.workspace.MessageTitle = "Simulation Error";
  if (!ReadModelFile(session, path) || !RebuildSolutionAccounts(session)) return 1;
  PrepareResults(session);
  const ModelStore& m = session.model;
  const std::vector<WelfareLine> lines = StaticWelfareLines(m);
  const int agents = m.NumAgents + 1;
  std::size_t labelWidth = std::string(" - terms of trade gain ").size();
  for (const WelfareLine& line : lines) labelWidth = std::max(labelWidth, line.label.size() + 1);
  const int w = static_cast<int>(labelWidth);

  std::cout << TableTitle(3) << '\n'
            << std::left << std::setw(w) << "" << std::right << Cell(kCaptionCompensating, 18)
            << Cell(kCaptionEquivalent, 18)
            << Cell(m.RestOfWorldIndustry > 0 ? kCaptionPercentOfGnp : kCaptionPercentOfGdp, 14) << '\n';
  for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
    const WelfareLine& line = lines[k];
    const bool agent = k < agents, total = k == agents;
    std::cout << std::left << std::setw(w) << line.label << std::right
              << Cell(agent || total ? FormatPattern(line.compensating, kAmountPattern) : "", 18)
              << Cell(FormatPattern(line.equivalent, kAmountPattern), 18)
              << Cell(agent ? "" : FormatPattern(line.shareOfGnp, kSharePattern), 14) << '\n';
  }
  return 0;
}

}  // namespace

void AddWelfareCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("welfare", "Print the static welfare changes of a result file");
  auto path = std::make_shared<std::string>();
  command->add_option("result", *path, "Result file (.VZM)")->required();
  command->callback([&run, path] { run = [path](Session& s) { return PrintWelfare(s, *path); }; });
}

}  // namespace parvane::batch
