#include "gui/build_registration.h"

#include <memory>

#include "gui/aggregation_view.h"
#include "gui/main_window.h"
#include "gui/tax_system_view.h"

namespace parvane::gui {

namespace {

/// A factory of `View`: a window that closed itself while loading (its message shown) opens
/// nothing.
template <typename View>
MainWindow::WorkflowFactory FactoryOf(MainWindow& main) {
  return [&main](Workbench&) -> WorkflowView* {
    auto view = std::make_unique<View>(main);
    if (view->IsClosed()) return nullptr;
    return view.release();  // the document window takes it
  };
}

}  // namespace

void RegisterBuildWindows(MainWindow& main) {
  main.RegisterWorkflow(WorkflowWindow::TaxSystem, FactoryOf<TaxSystemView>(main));
  main.RegisterWorkflow(WorkflowWindow::Aggregation, FactoryOf<AggregationView>(main));
}

}  // namespace parvane::gui
