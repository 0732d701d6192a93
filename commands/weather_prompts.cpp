/*
 * Asks at the command line what to design a line with and turns each answer into data for the
 * design. The questions share askText, which reads one line through the host: a status other than
 * RTNORM counts as a cancel, while an answer that cannot be used brings a message and the same
 * question again. The catalogue must be asked for before the conductor, since the code words are
 * looked up in it; the criteria stand alone. Shipped files are located through the host's file
 * search, a user's own by the text typed.
 */
#include "commands/weather_prompts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "host/aced.h"
#include "weather/criteria_file.h"
#include "weather/csv_rows.h"

namespace fennimar {

namespace {

// The longest answer the prompts take: a file name.
constexpr std::size_t kAnswerCapacity = 4096;
constexpr std::size_t kPathCapacity = 4096;
// Only this one file is searched for; the folder it is found in is what the catalogue reader is
// then given.
constexpr std::string_view kCatalogueFile = "weather/conductors.csv";

// The text counts only when status is RTNORM. An empty text with RTNORM means Enter alone, which
// each question reads in its own way.
struct Answer {
    int status = RTNORM;
    std::string text;
};

// A text, blanks inside allowed; the keywords are offered as choices (the workbench lists them).
Answer askText(const std::string& prompt, const std::string& choices = {}) {
    // Choices set by acedInitGet hold for the next input call only, so they are set anew for every
    // question, right before it.
    if (!choices.empty()) {
        acedInitGet(0, choices.c_str());
    }
    std::vector<char> typed(kAnswerCapacity, '\0');
    // The 1 lets blanks into the answer, so a file name with spaces arrives whole and only Enter
    // ends it.
    const int status = acedGetString(1, prompt.c_str(), typed.data(), typed.size());
    return {status, status == RTNORM ? std::string(typed.data()) : std::string()};
}

// A message of the weather design as a line of its own: its first letter a capital.
void sayRefusal(const std::string& message) {
    std::string line = message;
    if (!line.empty()) {
        // toupper is defined only for unsigned char values and EOF, so a byte above 127 has to be
        // cast first. An empty message has no front() to change.
        line.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(line.front())));
    }
    acutPrintf("\n%s", line.c_str());
}

void sayCancelled() {
    acutPrintf("%s", "\nSagtension cancelled; nothing was drawn.");
}

std::string lowered(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Nothing when the host does not find the file; the callers word the message, as a missing
// catalogue ends the command and a missing criteria file does not.
std::optional<std::filesystem::path> supportFile(std::string_view name) {
    std::array<char, kPathCapacity> found{};
    const std::string wanted(name);
    if (acedFindFile(wanted.c_str(), found.data(), found.size()) != RTNORM) {
        return std::nullopt;
    }
    return std::filesystem::path(found.data());
}

// The format must take exactly one double: 1.108 with "%.3f in" gives "1.108 in". A missing value
// gives "?" without its unit, and text beyond 63 characters is cut.
std::string figure(const char* format, const std::optional<double>& value) {
    if (!value) {
        return "?";
    }
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, *value);
    return buffer.data();
}

// Decides the note in the listing only; whether a chosen conductor can be designed is settled by
// conductorForDesign.
bool designable(const weather::CatalogueEntry& entry) {
    return !entry.curveSet.empty() || entry.outerInitialModulus.has_value();
}

}  // namespace

std::string conductorListing(const weather::ConductorCatalogue& catalogue) {
    std::string listing;
    for (const weather::CatalogueEntry& entry : catalogue.entries) {
        std::string kind = entry.family;
        // Empty parts add no blank: family ACSR with stranding 26/7 and no size gives "ACSR 26/7".
        for (const std::string& part : {entry.size, entry.stranding}) {
            kind += part.empty() ? std::string() : " " + part;
        }
        listing += "\n" + entry.codeWord + "  " + kind + ", " + figure("%.3f in", entry.diameter) +
                   ", " + figure("%.4f lb/ft", entry.weightPerFoot) + ", " +
                   figure("%.0f lb rated", entry.ratedStrength) +
                   (designable(entry) ? "" : " (no stress-strain data)");
    }
    return listing;
}

std::optional<weather::ConductorCatalogue> askCatalogue() {
    const std::optional<std::filesystem::path> shipped = supportFile(kCatalogueFile);
    if (!shipped) {
        acutPrintf(
            "\nSagtension ended: the conductor catalogue %s is not in the module's "
            "resources; nothing was drawn.",
            std::string(kCatalogueFile).c_str());
        return std::nullopt;
    }
    Result<weather::ConductorCatalogue> catalogue =
        weather::readShippedCatalogue(shipped->parent_path());
    if (!catalogue) {
        acutPrintf("\nSagtension ended: %s; nothing was drawn.", catalogue.error().c_str());
        return std::nullopt;
    }
    for (;;) {
        const Answer answer = askText("\nConductor catalogue file of your own <none>:");
        if (answer.status != RTNORM) {
            sayCancelled();
            return std::nullopt;
        }
        if (answer.text.empty()) {
            return std::move(*catalogue);
        }
        // The rows go into the catalogue already read; after a refusal the same object is tried
        // with the next file name.
        if (const Result<void> added = weather::addUserCatalogue(*catalogue, answer.text); !added) {
            sayRefusal(added.error());
            continue;
        }
        return std::move(*catalogue);
    }
}

std::optional<ChosenConductor> askConductor(const weather::ConductorCatalogue& catalogue) {
    std::string choices;
    for (const weather::CatalogueEntry& entry : catalogue.entries) {
        // A code word with a blank could not be one keyword; it is still typed in full.
        if (entry.codeWord.find(' ') == std::string::npos) {
            choices += (choices.empty() ? "" : " ") + entry.codeWord;
        }
    }
    for (;;) {
        const Answer answer = askText("\nConductor code word (? lists them):", choices);
        if (answer.status != RTNORM) {
            sayCancelled();
            return std::nullopt;
        }
        // There is no default conductor, so Enter just asks again.
        if (answer.text.empty()) {
            continue;
        }
        if (answer.text == "?") {
            acutPrintf("%s", conductorListing(catalogue).c_str());
            continue;
        }
        const Result<const weather::CatalogueEntry*> entry =
            weather::findConductor(catalogue, answer.text);
        if (!entry) {
            sayRefusal(entry.error());
            continue;
        }
        Result<weather::Conductor> conductor = weather::conductorForDesign(catalogue, **entry);
        if (!conductor) {
            sayRefusal(conductor.error());
            continue;
        }
        // The name is taken from the entry rather than from what was typed, so later output shows
        // the catalogue's spelling.
        return ChosenConductor{(*entry)->codeWord, std::move(*conductor)};
    }
}

std::optional<ChosenCriteria> askCriteria() {
    for (;;) {
        const Answer answer =
            askText("\nLoading district (Light, Medium, Heavy) or criteria file <Heavy>:",
                    "Light Medium Heavy");
        if (answer.status != RTNORM) {
            sayCancelled();
            return std::nullopt;
        }
        // Lowering lets "HEAVY" and "Heavy" match, and also gives the spelling used in the shipped
        // file's name: Medium leads to weather/nesc-medium.csv. Any other text is kept as typed,
        // because file names may depend on case.
        const std::string district = answer.text.empty() ? "heavy" : lowered(answer.text);
        const bool isDistrict = district == "light" || district == "medium" || district == "heavy";
        std::filesystem::path file = answer.text;
        if (isDistrict) {
            const std::string shipped = "weather/nesc-" + district + ".csv";
            // A missing district file does not end the question, since the user can still name
            // another district or a file.
            const std::optional<std::filesystem::path> found = supportFile(shipped);
            if (!found) {
                acutPrintf("\nThe criteria file %s is not in the module's resources.",
                           shipped.c_str());
                continue;
            }
            file = *found;
        }
        const Result<std::string> text = weather::readTextFile(file.string());
        if (!text) {
            sayRefusal(text.error());
            continue;
        }
        Result<std::vector<weather::WeatherCase>> cases =
            weather::readCriteria(*text, isDistrict ? file.filename().string() : answer.text);
        if (!cases) {
            sayRefusal(cases.error());
            continue;
        }
        return ChosenCriteria{isDistrict ? district : answer.text, std::move(*cases)};
    }
}

}  // namespace fennimar
