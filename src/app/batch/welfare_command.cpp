/*
 * Registers the "welfare" subcommand. It reads a result file, rebuilds the solution accounts and
 * measures welfare through a Ui wrapper that counts messages. It then prints one row per welfare
 * line: compensating and equivalent amounts and a share of GNP or GDP. Any message during
 * measuring, or any figure that is not finite, ends the command with status 1.
 */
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

/// Counts the messages shown through it, so that a step that reports its failures only by
/// a message (the welfare measures) can still fail the command.
class CountingUi : public Ui {
 public:
  explicit CountingUi(Ui& inner) : inner_(inner) {}
  // Only Show is counted; every other call is passed through unchanged.
  MessageAnswer Show(std::string_view text, std::string_view title, MessageIcon icon,
                     MessageButtons buttons) override {
    ++shown;
    return inner_.Show(text, title, icon, buttons);
  }
  std::string Caption() const override { return inner_.Caption(); }
  void SetCaption(std::string_view caption) override { inner_.SetCaption(caption); }
  void SetBusy(bool busy) override { inner_.SetBusy(busy); }
  void SetProgress(int done, int total) override { inner_.SetProgress(done, total); }
  void Yield() override { inner_.Yield(); }

  int shown = 0;

 private:
  Ui& inner_;
};

int PrintWelfare(Session& session, const std::string& path) {
  session.workspace.MessageTitle = "Simulation Error";
  if (!ReadModelFile(session, path) || !RebuildSolutionAccounts(session)) return 1;
  // A utility level that cannot be measured is reported by a message and left at zero, which
  // would print as "no change": the command fails instead of printing that as a result.
  CountingUi counting(session.ui);
  // The model is moved in and moved back after PrepareResults, so measuring works on the loaded
  // data while its messages pass through `counting`. The workspace is copied, so changes
  // PrepareResults makes to it are not kept.
  Session measuring{counting};
  measuring.model = std::move(session.model);
  measuring.workspace = session.workspace;
  PrepareResults(measuring);
  session.model = std::move(measuring.model);
  // A measuring failure leaves a utility level at zero, so any message at all fails the command
  // before the table is printed.
  if (counting.shown > 0) {
    session.ui.Show("The welfare changes of this result cannot be computed.", session.workspace.MessageTitle,
                    MessageIcon::Warning);
    return 1;
  }

  const ModelStore& m = session.model;
  const std::vector<WelfareLine> lines = StaticWelfareLines(m);
  // Rows 0..NumAgents are agents and row `agents` is the total. Only these rows print a
  // compensating amount, and agent rows print no share.
  const int agents = m.NumAgents + 1;
  // The label column is at least 23 characters wide, the width of this text, and one more than the
  // longest label.
  std::size_t labelWidth = std::string(" - terms of trade gain ").size();
  for (const WelfareLine& line : lines) labelWidth = std::max(labelWidth, line.label.size() + 1);
  const int w = static_cast<int>(labelWidth);

  std::vector<std::string> uncomputed;
  const auto figure = [&](double value, const char* pattern, const std::string& label) {
    // A label is recorded once, since a line's figures are checked one after another. Only an
    // adjacent repeat is caught.
    if (Uncomputable(value) && (uncomputed.empty() || uncomputed.back() != label)) uncomputed.push_back(label);
    return FigureText(value, pattern);
  };
  std::cout << TableTitle(3) << '\n'
            << std::left << std::setw(w) << "" << std::right << Cell(kCaptionCompensating, 18)
            << Cell(kCaptionEquivalent, 18)
            << Cell(m.RestOfWorldIndustry > 0 ? kCaptionPercentOfGnp : kCaptionPercentOfGdp, 14) << '\n';
  for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
    const WelfareLine& line = lines[k];
    const bool agent = k < agents, total = k == agents;
    std::cout << std::left << std::setw(w) << line.label << std::right
              << Cell(agent || total ? figure(line.compensating, kAmountPattern, line.label) : "", 18)
              << Cell(figure(line.equivalent, kAmountPattern, line.label), 18)
              << Cell(agent ? "" : figure(line.shareOfGnp, kSharePattern, line.label), 14) << '\n';
  }
  std::cout.flush();
  for (const std::string& label : uncomputed)
    session.ui.Show("The welfare change of \"" + label + "\" cannot be computed (it is not a finite number); it is shown as \"" +
                        kNotComputedMark + "\".",
                    session.workspace.MessageTitle, MessageIcon::Warning);
  return uncomputed.empty() ? 0 : 1;
}

}  // namespace

void AddWelfareCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("welfare", "Print the static welfare changes of a result file");
  auto path = std::make_shared<std::string>();
  command->add_option("result", *path, "Result file (.VZM)")->required();
  // The path is shared and captured by value so it outlives this function, as in the other
  // commands.
  command->callback([&run, path] { run = [path](Session& s) { return PrintWelfare(s, *path); }; });
}

}  // namespace parvane::batch
