/*
 * Registers the info subcommand. Its runner reads a model file into the session and prints its
 * file names, description, date and dimensions, then the numbered names of its industries,
 * consumer goods and agents. A failed read ends with status 1 and prints nothing.
 */
#include <iomanip>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "model/model_file.h"

namespace parvane::batch {

namespace {

// Prints names(first) .. names(last) with each index right-aligned in four columns; only the
// heading when last < first, as with zero industries.
void PrintNames(const char* heading, const NameList& names, int first, int last) {
  std::cout << heading << ":\n";
  for (int i = first; i <= last; ++i)
    std::cout << "  " << std::setw(4) << i << "  " << names(i) << '\n';
}

int PrintInfo(Session& session, const std::string& path) {
  if (!ReadModelFile(session, path)) return 1;
  const ModelStore& m = session.model;
  std::cout << "Model:          " << m.ModelFileName << '\n'
            << "Description:    " << m.ModelDescription << '\n'
            << "Date:           " << m.ModelDate << '\n'
            << "Data file:      " << m.DataFileName << '\n'
            << "Industries:     n = " << m.NumIndustries << '\n'
            << "Consumer goods: C = " << m.NumConsumerGoods << '\n'
            << "Households:     H = " << m.NumHouseholds << '\n';
  PrintNames("Industry names", m.IndustryName, 1, m.NumIndustries);
  PrintNames("Consumer-good names", m.ConsumerGoodName, 1, m.NumConsumerGoods);
  // Agents are listed from index 0 up to and including NumAgents, unlike the lists above, which
  // start at 1.
  PrintNames("Agent names", m.AgentName, 0, m.NumAgents);
  return 0;
}

}  // namespace

void AddInfoCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("info", "Print the description, dimensions and names of a model file");
  auto path = std::make_shared<std::string>();
  command->add_option("model", *path, "Model file (.VZM)")->required()->check(kFileName);
  command->callback([&run, path] { run = [path](Session& s) { return PrintInfo(s, *path); }; });
}

}  // namespace parvane::batch
