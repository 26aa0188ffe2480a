/*
 * Gives an aggregation test its own data and scratch folders and points the session's workspace at
 * them. Heading and scheme files are written into the data folder on demand, in a CRLF layout of
 * one header line, then a count, then one line per name or entry. The FakeUi collects the messages
 * the session shows, so tests can read them back.
 */
#pragma once
// A data and a scratch folder with heading and scheme files written on demand, for the
// aggregation tests.

#include <string>
#include <vector>

#include "model/session.h"
#include "support/fake_ui.h"
#include "support/temp_folder.h"

namespace parvane::testing {

struct AggregationFixture {
  AggregationFixture() {
    session.workspace.DataFolder = data.Path();
    session.workspace.ScratchFolder = scratch.Path();
  }

  void Headings(const std::string& file, const std::vector<std::string>& names) const {
    std::string text = "Names of " + file + "\r\n" + std::to_string(names.size()) + "\r\n";
    for (const std::string& name : names) text += name + "\r\n";
    data.MakeFile(file, text);
  }

  void SchemeFile(const std::string& file, const std::vector<int>& entries) const {
    std::string text = std::to_string(entries.size()) + "\r\n";
    for (int entry : entries) text += std::to_string(entry) + "\r\n";
    data.MakeFile(file, text);
  }

  /// The bytes of a names file holding `names`.
  static std::string NamesBytes(const std::vector<std::string>& names) {
    // Starts with an empty first line where Headings writes a title naming the file, then the
    // count and the names.
    std::string text = "\r\n" + std::to_string(names.size()) + "\r\n";
    for (const std::string& name : names) text += name + "\r\n";
    return text;
  }

  static std::vector<std::string> Numbered(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) names.push_back(stem + " " + std::to_string(k));
    return names;
  }

  TempFolder data;
  TempFolder scratch;
  FakeUi ui;
  // Declared after ui because it is built from it: members are constructed in declaration order.
  Session session{ui};
};

}  // namespace parvane::testing
