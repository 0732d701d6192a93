/*
 * Turns a survey file into a new drawing and a printed list of attachment points. The survey, an
 * existing target and the save target are checked before anything is drawn; the drawing is then
 * built in memory, saved, and pictured last if that was asked for. Failures pass through refuse,
 * which supplies the exit code as well as the message.
 */
#include "program/profile_run.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "program/drawing_files.h"
#include "program/profile_drawing.h"
#include "program/survey.h"
#include "svg/drawing_picture.h"

namespace fennimar {

namespace {

// A survey of this size is more than any line has points.
constexpr std::uintmax_t kLargestSurveyFile = std::uintmax_t{64} << 20;

int refuse(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "fennimar: %s\n", message.c_str());
    return kExitFailure;
}

// The survey's text.
Result<std::string> readSurveyFile(const std::filesystem::path& path) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code) {
        return Failure{"cannot read the survey " + path.string() + ": " + code.message() + "."};
    }
    if (size > kLargestSurveyFile) {
        return Failure{"the survey " + path.string() +
                       " is larger than 64 MiB; it is not a survey."};
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    // Tests the file, not the string stream: an empty survey sets only the string stream's
    // failbit, and goes on to readSurvey as empty text.
    if (!file) {
        return Failure{"cannot read the survey " + path.string() + "."};
    }
    return contents.str();
}

}  // namespace

int runProfile(const ProgramOptions& options) {
    // The parser requires --output for this mode and refuses an empty one, so the value is there.
    const std::filesystem::path target = *options.output;
    const Result<std::string> text = readSurveyFile(*options.survey);
    if (!text) {
        return refuse(text.error());
    }
    const Result<std::vector<SurveyPoint>> survey = readSurvey(*text, options.survey->string());
    if (!survey) {
        return refuse(survey.error() + "; nothing was written.");
    }
    std::error_code code;
    // The error code keeps this from throwing; a path that cannot be looked up counts as not
    // existing and is left to checkSaveTarget.
    if (std::filesystem::exists(target, code)) {
        return refuse(target.string() +
                      " exists already; a profile is drawn into a new drawing (give another "
                      "--output, or remove the file first).");
    }
    if (const Result<void> savable = checkSaveTarget(target); !savable) {
        return refuse(savable.error());
    }

    DrawingDatabase drawing;
    const ProfileScales scales{static_cast<double>(options.xScale),
                               static_cast<double>(options.yScale)};
    const std::vector<ProfilePole> poles = drawProfile(drawing, *survey, scales);
    if (const Result<void> saved = saveDrawing(drawing, target); !saved) {
        return refuse(saved.error());
    }
    std::printf(
        "Profile of %zu ground points and %zu poles written to %s, at %d ft across and %d "
        "ft up per drawing unit.\n",
        survey->size(), poles.size(), target.string().c_str(), options.xScale, options.yScale);
    if (!poles.empty()) {
        std::printf("The poles' attachment points, from left to right, for Sag:\n");
    }
    // Printed as "x,y", the form in which the command line takes a point: station 400 and
    // attachment elevation 130 at the default scales give 2.0000,6.5000.
    for (const ProfilePole& pole : poles) {
        std::printf("  %-12s %.4f,%.4f\n", pole.label.c_str(), pole.attachment.x,
                    pole.attachment.y);
    }
    // The drawing is already saved here, so a failed picture changes the exit code but leaves the
    // drawing file in place.
    if (options.svg) {
        if (const Result<void> pictured = writeSvgFile(drawing, *options.svg); !pictured) {
            return refuse(pictured.error());
        }
        std::printf("Picture written to %s.\n", options.svg->string().c_str());
    }
    return kExitSuccess;
}

}  // namespace fennimar
