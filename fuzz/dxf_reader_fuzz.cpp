// The DXF reader on any text. A text it takes must give a drawing that the writer can write, and
// what the writer writes must read again and write the same text: reading never keeps a drawing
// that cannot be saved, and saving never writes a file that cannot be opened.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "dxf_reader_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer hands bytes; the reader reads them as text.
    const std::string_view text(reinterpret_cast<const char*>(data), size);  // NOLINT
    const fennimar::DxfReadResult read = fennimar::readDxf(text);
    if (!read) {
        if (read.error.empty()) {
            fail("a refused file got no message", {});
        }
        return 0;
    }
    if (!read.error.empty()) {
        fail("a drawing was read with a message", read.error);
    }

    const std::string written = fennimar::writeDxf(*read.drawing);
    if (written.empty()) {
        fail("a drawing that was read cannot be written", {});
    }
    const fennimar::DxfReadResult reread = fennimar::readDxf(written);
    if (!reread) {
        fail("the written drawing cannot be read again", reread.error);
    }
    if (fennimar::writeDxf(*reread.drawing) != written) {
        fail("the drawing read again writes another text", {});
    }
    return 0;
}
