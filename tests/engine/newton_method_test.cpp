#include "engine/newton_method.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace parvane {
namespace {

/// A system given by a function, counting its evaluations.
class FunctionSystem : public NonlinearSystem {
 public:
  using Function = std::function<bool(const std::vector<double>&, std::vector<double>&)>;
  explicit FunctionSystem(Function f) : f_(std::move(f)) {}
  bool Evaluate(const std::vector<double>& u, std::vector<double>& residuals) override {
    ++calls;
    return f_(u, residuals);
  }
  int calls = 0;

 private:
  Function f_;
};

NewtonState RunToEnd(NewtonMethod& newton) {
  while (newton.State() == NewtonState::kRunning) newton.Step();
  return newton.State();
}

TEST(NewtonMethod, SolvesACoupledSystemOneEvaluationPerStep) {
  // x^2 + y^2 = 4 and e^x + y = 1: the root near (-1.82, 0.84).
  FunctionSystem system([](const std::vector<double>& u, std::vector<double>& f) {
    f[0] = u[0] * u[0] + u[1] * u[1] - 4;
    f[1] = std::exp(u[0]) + u[1] - 1;
    return true;
  });
  NewtonSettings settings;
  settings.tolerance = 1e-12;
  NewtonMethod newton(system, {-1, 1}, settings);
  int steps = 0;
  while (newton.State() == NewtonState::kRunning) {
    newton.Step();
    ++steps;
    ASSERT_EQ(system.calls, newton.Evaluations());
  }
  ASSERT_EQ(newton.State(), NewtonState::kConverged);
  EXPECT_EQ(steps, newton.Evaluations());
  const double x = newton.Unknowns()[0], y = newton.Unknowns()[1];
  EXPECT_NEAR(x * x + y * y, 4, 1e-12);
  EXPECT_NEAR(std::exp(x) + y, 1, 1e-12);
  EXPECT_LT(newton.Evaluations(), 40);
}

TEST(NewtonMethod, AnEquationThatIsAlwaysMetDoesNotStopTheOthers) {
  // The second equation holds everywhere: the Jacobian is singular, the damped step is not.
  FunctionSystem system([](const std::vector<double>& u, std::vector<double>& f) {
    f[0] = std::exp(u[0]) - 2;
    f[1] = 0;
    return true;
  });
  NewtonMethod newton(system, {0, 3}, NewtonSettings{});
  ASSERT_EQ(RunToEnd(newton), NewtonState::kConverged);
  EXPECT_NEAR(newton.Unknowns()[0], std::log(2), 1e-6);
}

TEST(NewtonMethod, StepsIntoARegionWhereTheSystemFailsAreShortened) {
  // No evaluation beyond u = 1.3; the root is at 1.2, the first full step would overshoot.
  FunctionSystem system([](const std::vector<double>& u, std::vector<double>& f) {
    if (u[0] > 1.3) return false;
    f[0] = std::atan(4 * (u[0] - 1.2));
    return true;
  });
  NewtonMethod newton(system, {0}, NewtonSettings{});
  ASSERT_EQ(RunToEnd(newton), NewtonState::kConverged);
  EXPECT_NEAR(newton.Unknowns()[0], 1.2, 1e-6);
}

TEST(NewtonMethod, ASystemWithoutRootIsNeverReportedSolved) {
  struct Case {
    const char* name;
    FunctionSystem::Function f;
  };
  const Case cases[] = {
      {"x^2 + 1", [](const std::vector<double>& u, std::vector<double>& f) { f[0] = u[0] * u[0] + 1; return true; }},
      {"not a number", [](const std::vector<double>& u, std::vector<double>& f) { f[0] = std::log(-1 - u[0] * u[0]); return true; }},
      {"fails at the start", [](const std::vector<double>&, std::vector<double>&) { return false; }},
  };
  for (const Case& c : cases) {
    FunctionSystem system(c.f);
    NewtonSettings settings;
    settings.maxEvaluations = 500;
    NewtonMethod newton(system, {0.5}, settings);
    EXPECT_NE(RunToEnd(newton), NewtonState::kConverged) << c.name;
    EXPECT_LE(newton.Evaluations(), settings.maxEvaluations) << c.name;
  }
}

/// A Jacobian handed in from a nearby system: a linear system with its own Jacobian is
/// solved by the first step, without differences; one that points the wrong way costs one
/// trial, and the differences then solve it as if none had been given.
TEST(NewtonMethod, StartsFromAJacobianHandedInAndDropsAWrongOne) {
  const auto linear = [](const std::vector<double>& u, std::vector<double>& f) {
    f[0] = 2 * u[0] + u[1] - 3;
    f[1] = u[0] - 4 * u[1] + 1;
    return true;
  };
  const struct {
    const char* name;
    double j[2][2];
    int evaluations;  ///< the start and the trial; with differences: + 2 columns + 1 trial
  } cases[] = {{"its own", {{2, 1}, {1, -4}}, 2}, {"the wrong sign", {{-2, -1}, {-1, 4}}, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FunctionSystem system(linear);
    NewtonSettings settings;
    settings.tolerance = 1e-8;
    settings.maxStep = 10;
    NewtonMethod newton(system, {0, 0}, settings);
    Matrix jacobian(2, 2);
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 2; ++k) jacobian(i + 1, k + 1) = c.j[i][k];
    newton.StartWithJacobian(jacobian);
    ASSERT_EQ(RunToEnd(newton), NewtonState::kConverged);
    EXPECT_EQ(newton.Evaluations(), c.evaluations);
    EXPECT_NEAR(newton.Unknowns()[0], 11.0 / 9, 1e-9);
    EXPECT_NEAR(newton.Unknowns()[1], 5.0 / 9, 1e-9);
    EXPECT_TRUE(newton.HasJacobian());
  }
}

}  // namespace
}  // namespace parvane
