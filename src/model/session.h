#pragma once
// Everything one running workbench shares: the model in memory, the workspace values and
// the door to the user. Owned by the program (or by a test) and passed by reference; there
// are no globals.

#include "common/ui.h"
#include "model/model_store.h"
#include "shell/workspace.h"

namespace parvane {

struct Session {
  explicit Session(Ui& ui) : ui(ui) {}

  ModelStore model;
  Workspace workspace;
  Ui& ui;
};

}  // namespace parvane
