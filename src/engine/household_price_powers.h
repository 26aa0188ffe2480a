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

class HouseholdPricePowers {
 public:
  /// What a household's demand uses of its prices.
  struct Powers {
    std::vector<double> power;  ///< P_k^subBeta, k = 1..c at index k - 1
    double sum = 0;             ///< sum over k of share_k P_k / P_k^subBeta
    double priceIndex = 0;      ///< sum^(1 / (1 - subBeta))
  };

  /// The powers of household h (from 1) kept for `prices` (c consumer-good prices) and
  /// `subBeta`; nullptr when none are kept for exactly those.
  const Powers* Find(int h, const std::vector<double>& prices, double subBeta) const {
    const std::size_t k = static_cast<std::size_t>(h);
    if (k >= kept_.size() || !kept_[k].valid) return nullptr;
    const Kept& kept = kept_[k];
    const bool same = SameBits(kept.subBeta, subBeta) && kept.prices.size() == prices.size() &&
                      std::memcmp(kept.prices.data(), prices.data(), prices.size() * sizeof(double)) == 0;
    return same ? &kept.powers : nullptr;
  }

  /// Keeps `powers` as household h's at `prices` and `subBeta`, and returns them.
  const Powers& Keep(int h, const std::vector<double>& prices, double subBeta, Powers powers) {
    const std::size_t k = static_cast<std::size_t>(h);
    if (k >= kept_.size()) kept_.resize(k + 1);
    Kept& kept = kept_[k];
    kept.valid = true;
    kept.subBeta = subBeta;
    kept.prices = prices;
    kept.powers = std::move(powers);
    return kept.powers;
  }

  /// Nothing is kept: the next Find of every household finds none.
  void Forget() { kept_.clear(); }

 private:
  struct Kept {
    bool valid = false;
    double subBeta = 0;
    std::vector<double> prices;
    Powers powers;
  };
  std::vector<Kept> kept_;
};

}  // namespace parvane
