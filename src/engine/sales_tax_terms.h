#pragma once
// The sales taxes of one pass of the solver. Within a pass prices, import shares, the split
// of the input coefficients and the tax rates stay fixed while the revenue rounds recompute
// quantities; what those fix is taken once per pass, so that a round only multiplies its
// quantities in, and only where a rate is not zero. The figures are those of
// ComputeTaxRevenues to the last bit: every product is formed in the same order, and a
// zero rate adds nothing to a sum.

#include <vector>

#include "model/model_store.h"

namespace parvane {

class SalesTaxTerms {
 public:
  /// Takes the terms from the store's current prices, import shares, input coefficients and
  /// tax rates (sizes its storage on first use).
  void Prepare(const ModelStore& store);

  /// ComputeTaxRevenues at the store's current quantities. Precondition: nothing Prepare
  /// read has changed since.
  void Collect(ModelStore& store) const;

 private:
  /// One taxed sale: the composite column or the using industry, the price it is valued at
  /// (the use price, or for an input the input's cost per unit of the user's output), and
  /// the rate.
  struct Term {
    int index;
    bool instrument;  ///< the item is one of the government's revenue instruments
    double price;
    double rate;
  };
  /// Where the terms of good i for government g start, end and what they share.
  struct Good {
    int firstComposite, firstInput, end;
    double exportRate;
    bool exportInstrument;
    double border;
  };

  double Revenue(ModelStore& s, int g, int i) const;

  std::vector<Term> terms_;
  std::vector<Good> goods_;  ///< (g, i) at g * n + i - 1
};

}  // namespace parvane
