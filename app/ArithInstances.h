// The settings of the six arithmetic instances. Each constant is the one place where an
// instance's operation is stated: its set-up configures the element from it, and every
// link into the instance picks its method from it.
#pragma once

#include "app/GraphBuilding.h"

namespace arith_settings {

constexpr float noMinimumYet = 999999.0f;

inline constexpr ArithSettings progressCalc{ArithOp::Add, 0.0f, 1.0f, true, 0.0f, 0};
inline constexpr ArithSettings minCalc{ArithOp::Min, noMinimumYet, noMinimumYet,
                                       false,        noMinimumYet, 0};
inline constexpr ArithSettings maxCalc{ArithOp::Max, 0.0f, 0.0f, false, 0.0f, 0};
inline constexpr ArithSettings sumCalc{ArithOp::Add, 0.0f, 0.0f, false, 0.0f, 0};
inline constexpr ArithSettings avgCalc{ArithOp::Divide, 0.0f, 0.0f, false, 0.0f, 1};
inline constexpr ArithSettings lostCalc{ArithOp::Subtract, 0.0f, 0.0f, false, 0.0f, 0};

} // namespace arith_settings
