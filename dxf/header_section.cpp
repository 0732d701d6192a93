/*
 * Reads the few header variables the rest of the code depends on and writes the header section
 * back. Reader and writer share one walk over name and value tags, but differ in strictness:
 * readHeader refuses a bad release or handle seed, while encodingOfHeader makes do with what it
 * finds in a header already kept. Both hand release and code page to encodingFor, so a text is
 * decoded and encoded by the same rule.
 */
#include "dxf/header_section.h"

#include <string>

#include "dxf/dxf_skeleton.h"
#include "dxf/group_codes.h"

namespace fennimar::dxf {

namespace {

// Calls visit(name, value) for each variable of a header, in order: its name ("$ACADVER") and
// the tag of its value. Stops at the first visit that gives false.
template <class Tags, class Visit>
bool forEachVariable(const Tags& tags, Visit visit) {
    // A name is visited only with a tag after it, so a name that ends the header is passed over.
    // Writing k + 1 on the left keeps an empty header from wrapping below zero. Of a variable with
    // several value tags, a point for example, the visit sees the first.
    for (std::size_t k = 0; k + 1 < tags.size(); ++k) {
        if (tags[k].code == codes::kHeaderVariable &&
            !visit(std::string_view(tags[k].value), tags[k + 1])) {
            return false;
        }
    }
    return true;
}

std::optional<DxfError> readRelease(const DxfTag& value, int& release) {
    const std::optional<int> read = parseRelease(value.value);
    if (!read) {
        return DxfError{value.line,
                        "the release \"" + excerpt(trimmed(value.value)) + "\" is not known"};
    }
    if (*read < kOldestReadRelease) {
        return DxfError{value.line, "the drawing is of release " +
                                        std::string(trimmed(value.value)) +
                                        "; only release 12 (AC1009) or later can be read"};
    }
    // Set only once the release is accepted, so a refused header leaves the caller's value as it
    // was.
    release = *read;
    return std::nullopt;
}

}  // namespace

std::optional<DxfError> readHeader(std::span<const DxfTag> variables, std::size_t line,
                                   HeaderValues& values) {
    if (!variables.empty() && variables.front().code != codes::kHeaderVariable) {
        return DxfError{variables.front().line, "the header should begin with a variable name"};
    }
    bool sawRelease = false;
    std::string_view codePage;
    std::optional<DxfError> error;
    forEachVariable(variables, [&](std::string_view name, const DxfTag& value) {
        if (name == "$ACADVER") {
            sawRelease = true;
            error = readRelease(value, values.release);
        } else if (name == "$DWGCODEPAGE") {
            codePage = trimmed(value.value);
        } else if (name == "$HANDSEED") {
            const auto seed = parseHandle(value.value);
            if (!seed) {
                error = DxfError{
                    value.line, "the handle seed \"" + excerpt(value.value) + "\" is not a handle"};
            } else {
                values.handleSeed = *seed;
            }
        }
        // Ends the walk at the first error, which a later variable could otherwise overwrite.
        return !error;
    });
    if (error) {
        return error;
    }
    if (!sawRelease) {
        return DxfError{variables.empty() ? line : variables.front().line,
                        "the header names no release ($ACADVER)"};
    }
    // Worked out after the walk, because it needs both variables and they may come in either
    // order. Without $DWGCODEPAGE the code page is empty.
    values.encoding = encodingFor(values.release, codePage);
    return std::nullopt;
}

TextEncoding encodingOfHeader(const RawTags* header) {
    if (header == nullptr) {
        return TextEncoding::codePage1252;
    }
    int release = 0;
    std::string_view codePage;
    forEachVariable(*header, [&](std::string_view name, const RawTag& value) {
        if (name == "$ACADVER") {
            // A release that cannot be read counts as 0 here, since this function has no way to
            // report an error.
            release = parseRelease(value.value).value_or(0);
        } else if (name == "$DWGCODEPAGE") {
            codePage = trimmed(value.value);
        }
        return true;
    });
    return encodingFor(release, codePage);
}

void writeHeader(DxfTagWriter& writer, const RawTags* header, std::uint64_t seed) {
    if (header == nullptr) {
        writeDefaultHeader(writer, seed);
        return;
    }
    writer.raw(codes::kType, "SECTION");
    writer.raw(codes::kName, "HEADER");
    const RawTags& tags = *header;
    bool wroteSeed = false;
    for (std::size_t k = 0; k < tags.size(); ++k) {
        writer.raw(tags[k].code, tags[k].value);
        if (tags[k].code == codes::kHeaderVariable && tags[k].value == "$HANDSEED" &&
            k + 1 < tags.size()) {
            // The old seed is replaced in place under its own group code, and the extra step of k
            // passes over the old value. With the seed 0x31, a kept value of 2F is not written.
            writer.handle(tags[k + 1].code, seed);
            wroteSeed = true;
            ++k;
        }
    }
    // A kept header without a seed gets one as its last variable, so a reader still learns the
    // next handle.
    if (!wroteSeed) {
        writer.raw(codes::kHeaderVariable, "$HANDSEED");
        writer.handle(codes::kHandle, seed);
    }
    writer.raw(codes::kType, "ENDSEC");
}

}  // namespace fennimar::dxf
