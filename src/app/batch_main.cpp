#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"parvane-batch: the Parvane workbench without a window"};
  app.require_subcommand(1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
