#include "dxf/dxf_writer.h"

#include <algorithm>
#include <limits>
#include <new>
#include <numeric>
#include <thread>
#include <utility>
#include <vector>

#include "dxf/drawing_index.h"
#include "dxf/drawing_plan.h"
#include "dxf/drawing_writer.h"
#include "dxf/dxf_tag_writer.h"
#include "dxf/header_section.h"
#include "dxf/kept_tags.h"

namespace fennimar {

namespace {

using namespace dxf;

// A drawing of this much work (see DrawingIndex::itemCosts) or more is written by several
// threads.
constexpr std::size_t kCostWrittenInParallel = 200'000;
constexpr unsigned kMostWriters = 4;

const Failure kNotWritten{"the drawing file could not be written"};

// Cuts the drawing into slices of about even work, one a thread; one slice for a small
// drawing or a single core.
std::vector<Slice> slicesOf(const DrawingIndex& index, const DxfWriteOptions& options) {
    const unsigned writers = options.writers != 0
                                 ? options.writers
                                 : std::min(std::thread::hardware_concurrency(), kMostWriters);
    if (writers < 2) {
        return {Slice{}};
    }
    const std::vector<std::size_t> costs = index.itemCosts();
    const std::size_t total = std::accumulate(costs.begin(), costs.end(), std::size_t{0});
    if (options.writers == 0 && total < kCostWrittenInParallel) {
        return {Slice{}};
    }
    std::vector<Slice> slices;
    std::size_t begin = 0;
    std::size_t spent = 0;
    for (std::size_t item = 0; item < costs.size() && slices.size() + 1 < writers; ++item) {
        spent += costs[item];
        if (spent * writers >= total * (slices.size() + 1)) {
            slices.push_back(Slice{begin, item + 1, false});
            begin = item + 1;
        }
    }
    slices.push_back(Slice{begin, std::numeric_limits<std::size_t>::max(), true});
    return slices;
}

// What is known of a drawing before its file is written, shared by the threads that write it.
struct FileToWrite {
    const DrawingDatabase& drawing;
    TextEncoding encoding;
    DrawingIndex index;
    Result<WritePlan> plan;
    std::vector<Slice> slices;

    FileToWrite(const DrawingDatabase& db, const DxfWriteOptions& options)
        : drawing(db),
          encoding(encodingOfHeader(keptSection(db, "HEADER"))),
          index(db, encoding),
          plan(planWrite(db, index)),
          slices(slicesOf(index, options)) {}

    Result<void> write(DxfTagWriter& writer, const Slice& slice) const {
        return DrawingWriter(drawing, index, *plan, writer, slice).write();
    }
};

// A slice's text, kept in the pieces the tag writer hands on: no piece is copied again as the
// text grows, and no room is held beyond the last piece.
struct SliceText {
    Result<void> result;
    std::vector<std::string> pieces;
};

SliceText writeSliceText(const FileToWrite& file, const Slice& slice) {
    try {
        SliceText made;
        DxfTagWriter writer(file.encoding, [&made](std::string_view piece) {
            made.pieces.emplace_back(piece);
            return true;
        });
        made.result = file.write(writer, slice);
        static_cast<void>(writer.finish());
        return made;
    } catch (const std::bad_alloc&) {
        return {Failure{"there is not enough memory to write the drawing"}, {}};
    }
}

// Writes the first slice with `writeFirst` on this thread while the other slices are written
// into memory by threads of their own; their texts follow in order.
template <class WriteFirst>
std::pair<Result<void>, std::vector<SliceText>> writeSlices(const FileToWrite& file,
                                                            WriteFirst writeFirst) {
    std::vector<SliceText> others(file.slices.size() - 1);
    Result<void> first;
    {
        std::vector<std::jthread> threads;
        threads.reserve(others.size());
        for (std::size_t k = 1; k < file.slices.size(); ++k) {
            threads.emplace_back([&file, &slice = file.slices[k], &made = others[k - 1]] {
                made = writeSliceText(file, slice);
            });
        }
        first = writeFirst(file.slices.front());
    }
    return {std::move(first), std::move(others)};
}

}  // namespace

Result<void> writeDxf(const DrawingDatabase& drawing, const DxfSink& sink,
                      const DxfWriteOptions& options) {
    const FileToWrite file(drawing, options);
    if (!file.plan) {
        return Failure{file.plan.error()};
    }
    auto [first, others] = writeSlices(file, [&](const Slice& slice) -> Result<void> {
        DxfTagWriter writer(file.encoding, sink);
        Result<void> result = file.write(writer, slice);
        if (!writer.finish() && result) {
            return kNotWritten;
        }
        return result;
    });
    if (!first) {
        return first;
    }
    for (const SliceText& other : others) {
        if (!other.result) {
            return other.result;
        }
        for (const std::string& piece : other.pieces) {
            if (!sink(piece)) {
                return kNotWritten;
            }
        }
    }
    return first;
}

Result<std::string> writeDxf(const DrawingDatabase& drawing, const DxfWriteOptions& options) {
    const FileToWrite file(drawing, options);
    if (!file.plan) {
        return Failure{file.plan.error()};
    }
    std::string text;
    auto [first, others] = writeSlices(file, [&](const Slice& slice) {
        DxfTagWriter writer(file.encoding);
        Result<void> result = file.write(writer, slice);
        text = writer.take();
        return result;
    });
    if (!first) {
        return Failure{first.error()};
    }
    for (const SliceText& other : others) {
        if (!other.result) {
            return Failure{other.result.error()};
        }
        for (const std::string& piece : other.pieces) {
            text += piece;
        }
    }
    return text;
}

}  // namespace fennimar
