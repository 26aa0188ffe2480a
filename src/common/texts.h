#pragma once
// Fixed texts shared by several parts of the program.

namespace parvane {

inline constexpr char kMemoryMessage[] = "The problem is too large for the available memory.";
inline constexpr char kClickHerePrefix[] = "Click here to ";
inline constexpr char kFileErrorTitle[] = "File Error";
inline constexpr char kInventoriesName[] = "Inventories";
/// The program's display name: splash and About windows, start-up messages, and the
/// settings section of the folders.
inline constexpr char kProgramTitle[] = "Parvane VZM";

}  // namespace parvane
