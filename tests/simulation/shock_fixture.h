#pragma once
// A calibrated example model in a session, for the shock-table tests, and the simulation
// window's controller over it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/settings_store.h"
#include "simulation/simulation.h"
#include "simulation/simulation_state.h"
#include "support/example_models.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane::testing {

class ShockTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeCalibratedModel(session, ExampleShape::Small, Choice()); }
  virtual ElasticityChoice Choice() const { return {}; }

  /// The simulation window over the model, as it opens; the save dialog answers with
  /// `saveAsAnswer` ("" for Cancel).
  Simulation& Editor() {
    if (!editor) {
      ShockFileDialogs dialogs;
      dialogs.saveAs = [this](const std::string& proposed) -> std::optional<std::string> {
        proposedNames.push_back(proposed);
        if (saveAsAnswer.empty()) return std::nullopt;
        return saveAsAnswer;
      };
      dialogs.open = [this](const std::string&) -> std::optional<std::string> {
        if (openAnswer.empty()) return std::nullopt;
        return openAnswer;
      };
      editor = std::make_unique<Simulation>(session, state, settings, dialogs);
      ui.messages.clear();
    }
    return *editor;
  }

  /// Shows `table` in the window, as the "&Shocks" menu does.
  Simulation& EditorOn(int table) {
    Editor().ShowTableFromMenu(table);
    ui.messages.clear();
    return *editor;
  }

  /// Types `text` into the selected cells, starting afresh.
  void Type(const std::string& text) {
    Editor().NavigationKey();
    for (const char ch : text) Editor().KeyPress(ch);
  }

  double Value(int row, int col) { return Editor().Table().values(row, col); }
  const std::string& Text(int row, int col) { return Editor().TableGrid().Text(row, col); }

  FakeUi ui;
  Session session{ui};
  ModelStore& m = session.model;
  SimulationState state;
  MemorySettingsStore settings;
  TempFolder folder;
  std::string saveAsAnswer;
  std::string openAnswer;
  std::vector<std::string> proposedNames;
  std::unique_ptr<Simulation> editor;
};

/// The same with the polynomial income tax of degree 3.
class PolynomialShockTest : public ShockTest {
 protected:
  ElasticityChoice Choice() const override {
    ElasticityChoice choice;
    choice.polynomialIncomeTax = true;
    choice.incomeTaxDegree = 3;
    return choice;
  }
};

}  // namespace parvane::testing
