#pragma once
// Fixed texts shared by several parts of the program.

namespace parvane {

inline constexpr char kMemoryMessage[] = "The problem is too large for the available memory.";
inline constexpr char kClickHerePrefix[] = "Click here to ";
inline constexpr char kFileErrorTitle[] = "File Error";
inline constexpr char kInventoriesName[] = "Inventories";

}  // namespace parvane
