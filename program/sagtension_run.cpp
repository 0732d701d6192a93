/*
 * Works out a conductor's sag-tension table from the command's options and prints it.
 * runSagtension gathers the spans, the catalogue, the conductor and the weather cases in turn,
 * hands them to designTension, writes the CSV file if one is asked for, and only then prints. Each
 * of these steps returns a Result, and the first failure goes through refuse, which prints the
 * message and yields the exit code. The small helpers turn option text into checked feet and
 * figures back into text.
 */
#include "program/sagtension_run.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "program/table_file.h"
#include "program/weather_files.h"
#include "weather/csv_rows.h"
#include "weather/table_text.h"
#include "weather/tension_design.h"

namespace fennimar {

namespace {

// No span is longer than ten miles, nor rises more.
constexpr double kLongestSpan = 52800.0;  // ft
// More spans than any run between two dead ends has.
constexpr int kMostSpans = 10000;

// Standard output is flushed first so that the message comes after whatever was printed before.
// The default code stands for input that cannot be used; a failed write passes kExitFailure
// instead.
int refuse(const std::string& message, int code = kExitUsage) {
    std::fflush(stdout);
    std::fprintf(stderr, "fennimar: %s\n", message.c_str());
    return code;
}

// The option's text opens every message, so a caller can pass a longer label such as "--spans:
// span 2". A rise may be zero or negative, a span may not; the limit itself is still accepted, so
// a rise of 52800 or -52800 passes.
Result<double> feet(const std::string& option, const std::string& text, bool mustBePositive) {
    const std::optional<double> value = weather::parseNumber(text);
    if (!value) {
        return Failure{option + " \"" + text + "\" is not a number of feet"};
    }
    // Written as a negated comparison rather than <= 0, so that a NaN is refused as well.
    if (mustBePositive && !(*value > 0.0)) {
        return Failure{option + " \"" + text + "\" is no span; a span is longer than 0 ft"};
    }
    if (std::fabs(*value) > kLongestSpan) {
        return Failure{option + " \"" + text + "\" lies beyond any span (52800 ft either way)"};
    }
    return *value;
}

// --span wins over --spans, and --rise is read only together with --span. Spans from a list all
// get a rise of 0.
Result<weather::SpanRun> spanRunOf(const WeatherOptions& options) {
    weather::SpanRun run;
    if (options.span) {
        const Result<double> length = feet("--span", *options.span, true);
        if (!length) {
            return Failure{length.error()};
        }
        weather::SpanInput span{*length, 0.0};
        if (options.rise) {
            const Result<double> rise = feet("--rise", *options.rise, false);
            if (!rise) {
                return Failure{rise.error()};
            }
            span.rise = *rise;
        }
        run.spans.push_back(span);
        return run;
    }
    const std::string& list = options.spans.value_or("");
    std::size_t start = 0;
    int number = 1;
    // Takes the list comma by comma: for "300,350" the first item is "300" with start at 0, start
    // then moves to 4, no further comma is found, and "350" ends the loop. A trailing comma or an
    // empty list gives an empty item, which goes to feet() like any other instead of being
    // skipped.
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const Result<double> length = feet("--spans: span " + std::to_string(number), item, true);
        if (!length) {
            return Failure{length.error()};
        }
        run.spans.push_back({*length, 0.0});
        if (comma == std::string::npos) {
            break;
        }
        // Tested after the span is stored and only when a comma follows, so exactly 10000 spans
        // pass and the comma after the 10000th is refused.
        if (number == kMostSpans) {
            return Failure{"--spans holds more than " + std::to_string(kMostSpans) +
                           " spans; no run between two dead ends has that many"};
        }
        start = comma + 1;
        ++number;
    }
    return run;
}

// %g keeps six significant digits and drops trailing zeros: 300.0 becomes "300", 412.5 stays
// "412.5" and 1234.567 becomes "1234.57".
std::string figure(double value) {
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%g", value);
    return buffer.data();
}

// A run of one span is described by its own length and rise, even when it came from --spans:
// length 800 with rise -25 gives "Span 800 ft, the right support 25 ft lower". A longer run shows
// the ruling span and the lengths but no rises, since spanRunOf leaves those at 0.
std::string describedRun(const weather::SpanRun& run, double rulingSpan) {
    if (run.spans.size() == 1) {
        const weather::SpanInput& span = run.spans.front();
        if (span.rise == 0.0) {
            return "Span " + figure(span.length) + " ft, level";
        }
        return "Span " + figure(span.length) + " ft, the right support " +
               figure(std::fabs(span.rise)) + " ft " + (span.rise > 0.0 ? "higher" : "lower");
    }
    std::string lengths;
    for (const weather::SpanInput& span : run.spans) {
        lengths += (lengths.empty() ? "" : ", ") + figure(span.length);
    }
    std::array<char, 64> ruling{};
    std::snprintf(ruling.data(), ruling.size(), "%.1f", rulingSpan);
    return "Ruling span " + std::string(ruling.data()) + " ft of the spans " + lengths + " ft";
}

// The largest final sag of each span of a run, and the case it is in.
void printSpanSags(const weather::SagTensionTable& table) {
    std::printf("Each span at the ruling span's tension, its largest final sag:\n");
    // The first row's span count is taken for all rows; at() below throws if a row holds fewer.
    const std::size_t spans = table.rows.empty() ? 0 : table.rows.front().spans.size();
    for (std::size_t span = 0; span < spans; ++span) {
        double largest = 0.0;
        std::size_t largestCase = 0;
        for (std::size_t index = 0; index < table.cases.size(); ++index) {
            const double sag = table.row(index, weather::ConductorState::final).spans.at(span).sag;
            // Strictly larger, so that of equal sags the earlier case is named: 4.1, 6.2, 6.2
            // reports the second case.
            if (sag > largest) {
                largest = sag;
                largestCase = index;
            }
        }
        std::printf("  span %zu: %.2f ft at \"%s\"\n", span + 1, largest,
                    table.cases.at(largestCase).name.c_str());
    }
}

}  // namespace

int runSagtension(const WeatherOptions& options) {
    const Result<weather::SpanRun> run = spanRunOf(options);
    if (!run) {
        return refuse(run.error());
    }
    const Result<weather::ConductorCatalogue> catalogue = loadCatalogue(options.conductorFiles);
    if (!catalogue) {
        return refuse(catalogue.error());
    }
    const Result<const weather::CatalogueEntry*> entry =
        weather::findConductor(*catalogue, options.conductor);
    if (!entry) {
        return refuse(entry.error() + " (fennimar conductors lists them)");
    }
    // The first star opens the Result, the second follows the pointer it holds.
    const Result<weather::Conductor> conductor = weather::conductorForDesign(*catalogue, **entry);
    if (!conductor) {
        return refuse(conductor.error() + " (--conductors FILE)");
    }
    const Result<std::vector<weather::WeatherCase>> cases = loadCriteria(options);
    if (!cases) {
        return refuse(cases.error());
    }
    const Result<weather::TensionDesign> design = weather::designTension(*conductor, *run, *cases);
    if (!design) {
        return refuse((*entry)->qualifiedName() + " cannot be designed: " + design.error() +
                      "; nothing was written");
    }
    // The file first, so that a table that cannot be written is not shown as done.
    if (options.csv) {
        if (const Result<void> written =
                writeWholeFile(*options.csv, weather::sagTensionCsv(design->table));
            !written) {
            return refuse(written.error(), kExitFailure);
        }
    }

    const weather::Conductor& chosen = *conductor;
    std::printf("Conductor %s: %s %s, diameter %.3f in, %.4f lb/ft, rated strength %.0f lb (%s)\n",
                (*entry)->qualifiedName().c_str(), chosen.size.c_str(), chosen.stranding.c_str(),
                chosen.diameter, chosen.weightPerFoot, chosen.ratedStrength, chosen.source.c_str());
    // A criteria file wins over the district, as in loadCriteria. Dereferencing loading needs no
    // test here: loadCriteria has already refused a run that has neither option. The temporary
    // strings behind c_str() live until printf returns.
    std::printf("%s; criteria %s\n", describedRun(*run, design->table.rulingSpan).c_str(),
                options.criteria
                    ? options.criteria->string().c_str()
                    : ("NESC " + weather::lowerCase(*options.loading) + " loading").c_str());
    // The order of the two tests matters: std::get throws unless the variant holds LinearModuli,
    // which the first test establishes.
    if (std::holds_alternative<weather::LinearModuli>(chosen.stressStrain) &&
        std::holds_alternative<std::monostate>(
            std::get<weather::LinearModuli>(chosen.stressStrain).creep)) {
        std::printf("The catalogue gives no creep for %s: final-creep is taken without creep.\n",
                    chosen.codeWord.c_str());
    }
    std::printf("\n");
    for (const std::string& line : weather::sagTensionTableLines(*design)) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("\n%s\n", weather::governingLimitText(*design, chosen).c_str());
    if (run->spans.size() > 1) {
        std::printf("\n");
        printSpanSags(design->table);
    }
    if (options.csv) {
        std::printf("Table written to %s.\n", options.csv->string().c_str());
    }
    return kExitSuccess;
}

}  // namespace fennimar
