#pragma once
// Arrays with the model's index conventions: lower bound 0, upper bounds inclusive, so an
// array redimensioned to (n, n) has rows and columns 0..n and index 0 is free for totals,
// pivots or scratch.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace parvane {

#if defined(PARVANE_CHECK_BOUNDS) || !defined(NDEBUG)
#define PARVANE_BOUNDS_ASSERT(cond) assert(cond)
#else
#define PARVANE_BOUNDS_ASSERT(cond) ((void)0)
#endif

/// One-dimensional array with indices 0..Upper(). Empty (Upper() == -1) until `Redim`.
template <typename T>
class Array1 {
 public:
  Array1() = default;
  explicit Array1(int upper) { Redim(upper); }

  /// Discards the contents and makes the array 0..upper, all zero. A negative upper bound
  /// leaves it empty. Throws std::bad_alloc when the memory is not there.
  void Redim(int upper) {
    values_.assign(upper < 0 ? 0 : static_cast<std::size_t>(upper) + 1, T{});
  }

  int Upper() const { return static_cast<int>(values_.size()) - 1; }
  bool Empty() const { return values_.empty(); }

  T& operator()(int i) {
    PARVANE_BOUNDS_ASSERT(i >= 0 && i <= Upper());
    return values_[static_cast<std::size_t>(i)];
  }
  const T& operator()(int i) const {
    PARVANE_BOUNDS_ASSERT(i >= 0 && i <= Upper());
    return values_[static_cast<std::size_t>(i)];
  }

  void Fill(T value) { values_.assign(values_.size(), value); }
  bool operator==(const Array1&) const = default;

 private:
  std::vector<T> values_;
};

/// Two-dimensional array addressed (row, column), rows 0..UpperRow(), columns 0..UpperCol(),
/// stored row by row. Empty (both upper bounds -1) until `Redim`.
template <typename T>
class Array2 {
 public:
  Array2() = default;
  Array2(int upperRow, int upperCol) { Redim(upperRow, upperCol); }

  /// Discards the contents and makes the array (0..upperRow, 0..upperCol), all zero.
  /// Throws std::bad_alloc when the memory is not there.
  void Redim(int upperRow, int upperCol) {
    rows_ = upperRow < 0 ? 0 : upperRow + 1;
    cols_ = upperCol < 0 ? 0 : upperCol + 1;
    if (rows_ == 0 || cols_ == 0) rows_ = cols_ = 0;
    values_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), T{});
  }

  int UpperRow() const { return rows_ - 1; }
  int UpperCol() const { return cols_ - 1; }
  bool Empty() const { return values_.empty(); }

  T& operator()(int r, int c) {
    PARVANE_BOUNDS_ASSERT(r >= 0 && r < rows_ && c >= 0 && c < cols_);
    return values_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c)];
  }
  const T& operator()(int r, int c) const {
    PARVANE_BOUNDS_ASSERT(r >= 0 && r < rows_ && c >= 0 && c < cols_);
    return values_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c)];
  }

  void Fill(T value) { values_.assign(values_.size(), value); }
  bool operator==(const Array2&) const = default;

 private:
  int rows_ = 0;
  int cols_ = 0;
  std::vector<T> values_;
};

using Vector = Array1<double>;
using Matrix = Array2<double>;
using IntVector = Array1<std::int16_t>;
using IntMatrix = Array2<std::int16_t>;

}  // namespace parvane
