#include "weather/tension_design.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "weather/input_check.h"

namespace fennimar::weather {

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

std::string pounds(double value) {
    std::array<char, 32> text{};
    auto* const end = std::to_chars(text.data(), text.data() + text.size(), std::round(value)).ptr;
    return std::string(text.data(), end) + " lb";
}

// How far a table is from its limits: the largest share of a limit that a case's tension takes
// (above 1: a limit broken), and that case.
struct LimitShare {
    double share = 0.0;
    std::size_t caseIndex = 0;
    double tension = 0.0;
};

class DesignSearch {
  public:
    DesignSearch(const Conductor& conductor, const SpanRun& run, std::span<const WeatherCase> cases)
        : conductor_(conductor), run_(run), cases_(cases) {}

    // The table at an everyday tension and its greatest share; a table that cannot be made
    // (the conductor too short to hang at some case) takes an unbounded share.
    struct Trial {
        double everydayTension = 0.0;
        std::optional<SagTensionTable> table;
        LimitShare worst;
    };
    [[nodiscard]] Trial trial(double everydayTension) const {
        Trial result;
        result.everydayTension = everydayTension;
        auto table = sagTensionTable(conductor_, run_, cases_, everydayTension);
        if (!table) {
            result.worst.share = kUnbounded;
            return result;
        }
        for (std::size_t index = 0; index < cases_.size(); ++index) {
            const auto& limit = cases_[index].limit;
            if (!limit) {
                continue;
            }
            const double tension = tensionOf(table->row(index, limit->state), limit->on);
            const double share = tension / limitInPounds(*limit, conductor_.ratedStrength);
            if (share > result.worst.share) {
                result.worst = LimitShare{share, index, tension};
            }
        }
        result.table = std::move(*table);
        return result;
    }

  private:
    const Conductor& conductor_;
    const SpanRun& run_;
    std::span<const WeatherCase> cases_;
};

std::string limitText(const WeatherCase& weather, double ratedStrength) {
    const TensionLimit& limit = *weather.limit;
    return pounds(limitInPounds(limit, ratedStrength)) + " " +
           std::string(tensionKindName(limit.on)) + ", " +
           std::string(conductorStateName(limit.state));
}

}  // namespace

Result<TensionDesign> designTension(const Conductor& conductor, const SpanRun& run,
                                    std::span<const WeatherCase> cases) {
    if (const auto checked = checkDesignInput(conductor, run, cases); !checked) {
        return Failure{checked.error()};
    }
    if (std::ranges::none_of(cases,
                             [](const WeatherCase& each) { return each.limit.has_value(); })) {
        return Failure{"no case has a tension limit: nothing decides the tension"};
    }

    const DesignSearch search(conductor, run, cases);
    // The tensions rise with the everyday tension (but for the support tension of a very slack
    // conductor, which its sag raises): from the rated strength down to a conductor that sags a
    // third of the span, the first everyday tension that meets every limit, then the largest.
    double high = conductor.ratedStrength;
    DesignSearch::Trial highTrial = search.trial(high);
    for (int pass = 0; pass < 10 && highTrial.worst.share <= 1.0; ++pass) {
        high *= 4.0;
        highTrial = search.trial(high);
    }
    if (highTrial.worst.share <= 1.0) {
        return Failure{
            "the limits do not bound the tension: every case stays within its limit "
            "even at " +
            pounds(high)};
    }
    const double slackest = conductor.weightPerFoot * rulingSpan(run.spans) * 3.0 / 8.0;
    double low = high;
    DesignSearch::Trial lowTrial = highTrial;
    DesignSearch::Trial best = highTrial;
    while (lowTrial.worst.share > 1.0 && low > slackest) {
        high = low;
        low = std::max(low / 2.0, slackest);
        lowTrial = search.trial(low);
        if (lowTrial.worst.share < best.worst.share) {
            best = lowTrial;
        }
    }
    if (lowTrial.worst.share > 1.0) {
        // Every tension tried breaks a limit. Between the tries, around the one that came
        // closest, the least share is searched (golden section on the logarithm): either a
        // window of tensions that meet every limit lies there, or the closest is said.
        const double floor = std::log(slackest);
        double left = std::max(std::log(best.everydayTension / 2.0), floor);
        double right = std::log(best.everydayTension * 2.0);
        high = std::exp(right);
        constexpr double kGolden = 0.6180339887498949;
        for (int pass = 0; pass < 60 && best.worst.share > 1.0 && right - left > 1e-9; ++pass) {
            const double inner = right - kGolden * (right - left);
            const double outer = left + kGolden * (right - left);
            DesignSearch::Trial innerTrial = search.trial(std::exp(inner));
            DesignSearch::Trial outerTrial = search.trial(std::exp(outer));
            if (innerTrial.worst.share < outerTrial.worst.share) {
                right = outer;
            } else {
                left = inner;
            }
            for (DesignSearch::Trial* each : {&innerTrial, &outerTrial}) {
                if (each->worst.share < best.worst.share) {
                    best = std::move(*each);
                }
            }
        }
        if (best.worst.share > 1.0) {
            const WeatherCase& unmet = cases[best.worst.caseIndex];
            return Failure{"the limit of case \"" + unmet.name + "\" (" +
                           limitText(unmet, conductor.ratedStrength) +
                           ") cannot be met at any everyday tension: at best it carries " +
                           pounds(best.worst.tension) + " (strung at " +
                           pounds(best.everydayTension) + ")"};
        }
        low = best.everydayTension;
        lowTrial = std::move(best);
    }
    // Halving the bracket of the everyday tension to a hundredth of a pound.
    while (high - low > 0.01) {
        const double middle = (low + high) / 2.0;
        DesignSearch::Trial middleTrial = search.trial(middle);
        if (middleTrial.worst.share <= 1.0) {
            low = middle;
            lowTrial = std::move(middleTrial);
        } else {
            high = middle;
        }
    }
    TensionDesign design;
    design.table = std::move(*lowTrial.table);
    design.governingCase = lowTrial.worst.caseIndex;
    design.governingLimit =
        limitInPounds(*cases[design.governingCase].limit, conductor.ratedStrength);
    return design;
}

}  // namespace fennimar::weather
