#pragma once
// What the hardening tests share: a drawing file that another program (ezdxf) wrote, the same
// drawing with a pole line designed in it, the folders the tests work in, and the checks that a
// drawing file holds everything it held before.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"

namespace fennimar::hardening {

// A fresh, empty folder for one test, in the build tree.
[[nodiscard]] std::filesystem::path freshFolder(const std::string& name);

[[nodiscard]] std::string readBytes(const std::filesystem::path& path);
// How often `part` stands in `text`, the places not overlapping.
[[nodiscard]] std::size_t occurrences(const std::string& text, const std::string& part);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// Whether /usr/bin/python3 can import ezdxf.
[[nodiscard]] bool ezdxfPresent();

// The drawing ezdxf wrote (layers, blocks with attributes, lines, arcs, texts, xrecords of its
// own), made once per run; empty when ezdxf is missing.
[[nodiscard]] const std::filesystem::path& foreignDrawing();
// The foreign drawing with the pole line of designLines() designed in it by our host and saved,
// made once per run; empty when ezdxf is missing.
[[nodiscard]] const std::filesystem::path& designedDrawing();

// The Sag run that designs the line of the tests: four poles, the control span between the
// second and the third, three sag-table rows.
[[nodiscard]] const std::vector<std::string>& designLines();

// The drawing of a file, read by our reader; the test fails when it cannot be read.
[[nodiscard]] std::unique_ptr<DrawingDatabase> readDrawing(const std::filesystem::path& path);

// What of `before` is missing or changed in `after` (everything `after` adds is allowed), one
// line each; empty when nothing was lost.
[[nodiscard]] std::vector<std::string> losses(const DrawingDatabase& before,
                                              const DrawingDatabase& after);

// ezdxf's own comparison of a saved drawing with the file it came from (every original entity,
// table entry, block and object unchanged, and an audit without error): empty when it finds
// nothing, else what it printed.
[[nodiscard]] std::string ezdxfLosses(const std::filesystem::path& original,
                                      const std::filesystem::path& saved);

// The names of the files of a folder, sorted.
[[nodiscard]] std::vector<std::string> filesIn(const std::filesystem::path& folder);

}  // namespace fennimar::hardening
