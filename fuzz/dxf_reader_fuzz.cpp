// The DXF reader on any text. A text it takes must give a drawing that the writer can write, and
// what the writer writes must read again and write the same text: reading never keeps a drawing
// that cannot be saved, and saving never writes a file that cannot be opened. Drawings of older
// releases, which are upgraded as they are read, are held to the same. Recovery, on the same
// text, must end with a message or with a drawing that holds to it too.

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

// A drawing read (strictly or by recovery) saves, reads again strictly and saves the same text.
void checkSaves(const fennimar::DrawingDatabase& drawing) {
    const auto written = fennimar::writeDxf(drawing);
    if (!written) {
        fail("a drawing that was read cannot be written", written.error());
    }
    const auto reread = fennimar::readDxf(*written);
    if (!reread) {
        fail("the written drawing cannot be read again", reread.error());
    }
    const auto again = fennimar::writeDxf(**reread);
    if (!again || *again != *written) {
        fail("the drawing read again writes another text", {});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer hands bytes; the reader reads them as text.
    const std::string_view text(reinterpret_cast<const char*>(data), size);  // NOLINT
    const auto read = fennimar::readDxf(text);
    if (read) {
        checkSaves(**read);
    } else if (read.error().empty()) {
        fail("a refused file got no message", {});
    }
    const auto recovered = fennimar::recoverDrawingText(text);
    if (recovered) {
        checkSaves(*recovered->drawing);
    } else if (recovered.error().empty()) {
        fail("a file recovery refused got no message", {});
    }
    return 0;
}
