/*
 * Registers the sample subcommand, whose runner creates the output folder and writes the sample
 * benchmark workspace into it.
 */
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/batch/commands.h"
#include "synthetic/sample_workspace.h"
#include "shell/paths.h"

namespace parvane::batch {

void AddSampleCommand(CLI::App& app, CommandRunner& run) {
  auto* command = app.add_subcommand("sample", "Write the sample benchmark workspace (as in data/sample)");
  auto output = std::make_shared<std::string>();
  command->add_option("-o,--output", *output, "Folder to write")->required()->check(kFileName);
  command->callback([&run, output] {
    run = [output](Session& s) {
      // The folder gets a trailing backslash, as the other workspace commands store folders.
      const std::string folder = EnsureTrailingBackslash(*output);
      std::error_code ec;
      // Errors creating folders are ignored; success is judged by WriteSampleWorkspace alone.
      std::filesystem::create_directories(folder, ec);
      if (!WriteSampleWorkspace(s, "Sample Workspace", folder)) return 1;
      std::cout << "Wrote the sample workspace in " << folder << '\n';
      return 0;
    };
  });
}

}  // namespace parvane::batch
