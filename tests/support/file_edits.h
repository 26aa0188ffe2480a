#pragma once
// Small edits to the text files the program writes (CR LF lines) and listings of folders, for
// tests that damage one line of a file and check that a refused command left a folder as it was.

#include <map>
#include <string>
#include <vector>

namespace parvane::testing {

/// The lines of `bytes`, without their line ends (CR LF or LF).
std::vector<std::string> Lines(const std::string& bytes);

/// Replaces line `number` (1-based) of the file at `path` by `text`, leaving every other byte
/// as it was. Fails the test and changes nothing when the file has fewer lines.
void ReplaceLine(const std::string& path, int number, const std::string& text);

/// Every file and folder below `folder`, named relative to it, with a file's content (a folder
/// shows "(not a file)").
std::map<std::string, std::string> Listing(const std::string& folder);

}  // namespace parvane::testing
