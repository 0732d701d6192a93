#pragma once
// The criteria file: the weather cases of a design and the tension limits that hold in them, one
// case per row under the header
//
//   case,temperature_F,ice_in,wind_psf,k_lb_per_ft,state,limit,limit_on,creep
//   NESC heavy,0,0.5,4,0.30,initial,60%,,
//   60 F final,60,0,0,0,final,25%,,yes
//   212 F,212,0,0,0,,,,
//
// state is the conductor's state the limit holds in (initial, final-creep, final-load, final),
// empty for a case that is only reported; limit a percentage of the rated strength ("60%") or a
// tension in pounds ("6300"); limit_on the tension it bounds (support, the default; horizontal;
// average); creep "yes" on the one case at which the ten-year creep is taken. Lines that begin
// with "#" are comments.
//
// A row is refused with its line and column: a missing field, a number that is not one or lies
// beyond any weather (temperature -100 to 500 F, ice 0 to 12 in, wind 0 to 200 psf, K 0 to 10
// lb/ft), an unknown state or limit_on, a limit without a state or a state without a limit, a
// limit of no tension or a percentage above 100, a second creep case, a case named twice, more
// cases than kMostWeatherCases (each case is solved many times over while the tension is sought).

#include <cstddef>
#include <string_view>
#include <vector>

#include "result/result.h"
#include "weather/weather_case.h"

namespace fennimar::weather {

// Far more than any utility's criteria hold (the handbooks' tables print a dozen).
inline constexpr std::size_t kMostWeatherCases = 1000;

inline constexpr std::string_view kCriteriaHeader =
    "case,temperature_F,ice_in,wind_psf,k_lb_per_ft,state,limit,limit_on,creep";

// The cases in the file's order; "FILE line N, column C (NAME): ..." for the first row refused.
[[nodiscard]] Result<std::vector<WeatherCase>> readCriteria(std::string_view text,
                                                            std::string_view fileName);

}  // namespace fennimar::weather
