#pragma once
// The values a search can print in its progress lines, at their edges: the engine's tests check
// the lines read as printf prints them, the host's that it recognises every one.

#include <array>
#include <limits>

namespace engine_test {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

inline constexpr std::array kProgressValues{0.0,
                                            -0.0,
                                            1e-7,
                                            5e-7,
                                            0.0000005000000001,
                                            0.1234565,
                                            2.5e-6,
                                            -0.796135,
                                            123456.789,
                                            1e300,
                                            -1.7e308,
                                            kInfinity,
                                            -kInfinity,
                                            std::numeric_limits<double>::quiet_NaN(),
                                            -std::numeric_limits<double>::quiet_NaN(),
                                            std::numeric_limits<double>::denorm_min()};

inline constexpr std::array kProgressPasses{
    0, 1, 100, 5100, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};

}  // namespace engine_test
