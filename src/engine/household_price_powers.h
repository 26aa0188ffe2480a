#pragma once
// The powers of the consumer-good prices in each household's demand, P_k^subBeta, with their
// share-weighted sum and the price index it gives. The rounds of households and revenues
// within a pass ask for them again at the same prices, and the powers are a large part of a
// household's choice: they are taken again only when a price or the household's exponent is
// not the one they were taken at, bit for bit, so the figures are the same.

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace parvane {

/// Whether two numbers are the same bits: 0 and -0 are not, as a power may tell them apart.
inline bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// The last power a household took of one of its relative prices (saving against the return,
/// goods against the net wage), kept to be given again while its base and exponent stay the
/// same, bit for bit. A memo never filled gives nothing.
struct PowerMemo {
  bool filled = false;
  double base = 0, exponent = 0, value = 0;
};

/// Invariant: every kept Powers was taken at prices_, the one set of consumer-good prices all
/// households face.
class HouseholdPricePowers {
 public:
  /// What a household's demand uses of its prices.
  struct Powers {
    std::vector<double> power;  ///< P_k^subBeta, k = 1..c at index k - 1
    double sum = 0;             ///< sum over k of share_k P_k / P_k^subBeta
    double priceIndex = 0;      ///< sum^(1 / (1 - subBeta))
  };

  /// The consumer-good prices as they stand: when they are not the ones the kept powers
  /// were taken at, bit for bit, every household's powers are forgotten.
  void AtPrices(const std::vector<double>& prices) {
    const bool same = prices_.size() == prices.size() &&
                      std::memcmp(prices_.data(), prices.data(), prices.size() * sizeof(double)) == 0;
    if (same) return;
    prices_ = prices;
    kept_.clear();
  }

  /// The powers of household h (from 1) kept at the current prices for `subBeta`; nullptr
  /// when none are kept for exactly that exponent.
  const Powers* Find(int h, double subBeta) const {
    const std::size_t k = static_cast<std::size_t>(h);
    if (k >= kept_.size() || !kept_[k].valid || !SameBits(kept_[k].subBeta, subBeta)) return nullptr;
    return &kept_[k].powers;
  }

  /// Keeps `powers` as household h's at the current prices and `subBeta`, and returns them.
  const Powers& Keep(int h, double subBeta, Powers powers) {
    const std::size_t k = static_cast<std::size_t>(h);
    if (k >= kept_.size()) kept_.resize(k + 1);
    kept_[k] = Kept{true, subBeta, std::move(powers)};
    return kept_[k].powers;
  }

  /// Nothing is kept: the next Find of every household finds none.
  void Forget() {
    prices_.clear();
    kept_.clear();
  }

 private:
  struct Kept {
    bool valid = false;
    double subBeta = 0;
    Powers powers;
  };
  std::vector<double> prices_;
  std::vector<Kept> kept_;  ///< by household, from 1
};

}  // namespace parvane
