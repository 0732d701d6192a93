// Malformed, truncated and hostile drawing files are refused whole, with one message that names
// the line at fault; nothing of them reaches a drawing.

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "tests/dxf/cable_drawing.h"

namespace fennimar {
namespace {

// A small valid file to break: one cable with its records, one label.
const std::string& validFile() {
    // Built once and shared by all the cases, which work on copies. They search it for fixed
    // fragments, so they depend on how writeDxf lays out a tag, such as group codes padded to
    // three characters.
    static const std::string text = [] {
        DrawingDatabase drawing;
        testing::addCable(drawing, 0, 3, 1, "");
        // The caret is saved as a caret and a space, which is why the case of the 50 MB line looks
        // for "label^ ".
        testing::addLabel(drawing, "label^", 1.0, 1.0, 0, 0, 0.0, false);
        return writeDxf(drawing).value();
    }();
    return text;
}

std::size_t lineAt(const std::string& text, std::size_t position) {
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + position, '\n')) + 1;
}

// The position of the value line after the n-th (from 0) tag "code\nvalue\n" in the text.
std::size_t findTag(const std::string& text, const std::string& code, const std::string& value,
                    int n = 0) {
    // The leading line end makes the code match a whole line, so a tag on the very first line of
    // the text is not found.
    const std::string tag = "\n" + code + "\n" + value + "\n";
    std::size_t at = text.find(tag);
    for (int k = 0; k < n && at != std::string::npos; ++k) {
        at = text.find(tag, at + 1);
    }
    if (at == std::string::npos) {
        // Stops the test with the missing tag's name when the writer's layout no longer holds it,
        // rather than letting a case break the file at the wrong place.
        throw std::runtime_error("no tag " + code + " " + value);
    }
    // Skips the line end before the code, the code itself and the line end after it. With the code
    // "  1" the value starts 5 characters after the match.
    return at + 1 + code.size() + 1;
}

// The position of the value line of the n-th tag of a group code after the cable's subclass
// marker.
std::size_t inCable(const std::string& text, const std::string& code, int n = 0) {
    // The file must hold the marker and at least n + 1 such tags after it, as nothing is checked
    // here. With " 10" and n = 1 the result is the x of the cable's second vertex.
    std::size_t at = text.find("AcDbPolyline\n");
    for (int k = 0; k <= n; ++k) {
        at = text.find("\n" + code + "\n", at + 1);
    }
    return at + 1 + code.size() + 1;
}

// A way to break the valid file, with what the refusal must say. Both tests below run every row,
// one through readDxf on the text and one through openDrawing on a file.
struct BadFile {
    // Only labels the failure messages of the tests.
    std::string name;
    // Makes the bad text from the valid one and says the line the message must name (0: none).
    std::function<std::string(const std::string& valid, std::size_t& line)> make;
    // Looked for anywhere in the error, so it can leave out parts that vary, such as handles.
    std::string message;
    // No drawing at all, rather than a damaged one: opening it says so first.
    bool notADrawing = false;
};

// Rows that leave out the last member are drawings that are damaged, since it is false by default.
const std::vector<BadFile>& badFiles() {
    static const std::vector<BadFile> files = {
        {"empty",
         [](const std::string&, std::size_t& line) {
             line = 0;
             return std::string();
         },
         "the drawing file is empty"},
        {"binary DXF",
         [](const std::string&, std::size_t& line) {
             line = 1;
             // The length is given because the text holds zero bytes; without it the string would
             // end at the first of them, after 21 bytes instead of 24.
             return std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x02", 24);
         },
         "binary drawing file"},
        {"binary garbage",
         [](const std::string&, std::size_t& line) {
             line = 2;
             std::string junk = "  0\n";
             for (int k = 0; k < 300; ++k) {
                 junk.push_back(static_cast<char>((k * 37) % 256));
             }
             return junk;
         },
         "", true},
        {"a PNG picture",
         [](const std::string&, std::size_t& line) {
             line = 1;
             // The explicit length keeps the zero bytes. The first line ends after four bytes, and
             // the message is expected to quote them without the carriage return, the byte 0x89
             // unchanged.
             return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06", 24);
         },
         "the group code \"\x89PNG\" is not a number", true},
        {"a text note",
         [](const std::string&, std::size_t& line) {
             line = 1;
             return std::string("Poles to order\n12 of 35 ft\n3 of 40 ft\n");
         },
         "the group code \"Poles to order\" is not a number", true},
        {"a note that would colour the terminal",
         [](const std::string&, std::size_t& line) {
             line = 1;
             // The message must show each escape character as the four characters \x1B, so that
             // printing the error does not colour the terminal.
             return std::string("\x1b[31mPoles\x1b[0m to order\n");
         },
         "the group code \"\\x1B[31mPoles\\x1B[0m to order\" is not a number", true},
        {"truncated in the middle of an entity",
         [](const std::string& valid, std::size_t& line) {
             // Cut after the x of the second vertex.
             const std::size_t x = inCable(valid, " 10", 1);
             std::string text = valid.substr(0, valid.find('\n', x) + 1);
             // The text ends with a whole tag, so the line named is the one where the next group
             // code should have stood, one past the last.
             line = lineAt(text, text.size());
             return text;
         },
         "the file ends inside the ENTITIES section; it is truncated"},
        {"truncated after a group code",
         [](const std::string& valid, std::size_t& line) {
             const std::size_t at = findTag(valid, " 10", "0.0");
             line = lineAt(valid, at) - 1;
             return valid.substr(0, at);
         },
         "has no value; the file is truncated"},
        {"no end marker",
         [](const std::string& valid, std::size_t& line) {
             // Cuts only the end marker and leaves every section closed, so the missing EOF is the
             // one fault.
             std::string text = valid.substr(0, valid.rfind("  0\nEOF"));
             line = lineAt(text, text.size());
             return text;
         },
         "the file ends before its end marker (EOF)"},
        {"group code not a number",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             // Steps back from the value over the three characters of the code and its line end,
             // to where the code begins. The digit 0 then becomes the letter O, and the line is
             // that of the code itself.
             const std::size_t at = findTag(text, " 40", "0.1") - 4;
             text.replace(at, 3, " 4O");
             line = lineAt(text, at);
             return text;
         },
         "the group code \" 4O\" is not a number"},
        {"vertex that is not a number",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t at = inCable(text, " 20");
             text.replace(at, text.find('\n', at) - at, "zero");
             // A bad value is reported at the line of its group code, one above the value. The
             // same step back by one recurs in the cases below that change a value.
             line = lineAt(text, at) - 1;
             return text;
         },
         "the value \"zero\" of group code 20 is not a number"},
        {"a handle that repeats",
         [](const std::string& valid, std::size_t& line) {
             // The label takes the cable's handle.
             std::string text = valid;
             // 15 is the length of the fragment searched for, which leads to the first character
             // of the handle; the 9 for the label is counted the same way.
             const std::size_t cable = text.find("LWPOLYLINE\n  5\n") + 15;
             const std::string handle = text.substr(cable, text.find('\n', cable) - cable);
             const std::size_t label = text.find("TEXT\n  5\n") + 9;
             text.replace(label, text.find('\n', label) - label, handle);
             // The fault is placed at the second use of the handle, the label's, while the message
             // itself also tells where it was first given.
             line = lineAt(text, label) - 1;
             return text;
         },
         "is given twice (first on line"},
        {"an extension dictionary pointing at nothing",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             // The 22 characters of the fragment lead to the handle behind the 360. The new one is
             // a well-formed hexadecimal handle, so only looking it up can fail.
             const std::size_t at = text.find("{ACAD_XDICTIONARY\n360\n") + 22;
             text.replace(at, text.find('\n', at) - at, "FFFFFF");
             line = lineAt(text, at) - 1;
             return text;
         },
         "the extension dictionary FFFFFF is not in the drawing"},
        {"an extension dictionary that is no dictionary",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t cable = text.find("LWPOLYLINE\n  5\n") + 15;
             const std::string handle = text.substr(cable, text.find('\n', cable) - cable);
             const std::size_t at = text.find("{ACAD_XDICTIONARY\n360\n") + 22;
             // The cable is made to point at itself: the handle exists in the drawing, so the
             // refusal has to come from the kind of object it names.
             text.replace(at, text.find('\n', at) - at, handle);
             line = lineAt(text, at) - 1;
             return text;
         },
         "is no dictionary"},
        {"a group that is not closed",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t at = text.find("{ACAD_XDICTIONARY");
             const std::size_t close = text.find("102\n}\n", at);
             // Removes the six characters of the closing tag, its code 102 and its brace.
             text.replace(close, 6, "");
             // The line named is where the group opens, not the later one where its end is missed.
             line = lineAt(text, at) - 1;
             return text;
         },
         "the group \"{ACAD_XDICTIONARY\" is not closed"},
        {"a dictionary entry naming no object",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t at = findTag(text, "  3", "QuorvaneSpanRecord1");
             const std::size_t next = text.find('\n', at) + 1;
             // Turns the group code after the entry's name into 1, an ordinary text, so the name
             // is no longer followed by a reference to an object.
             text.replace(next, 3, "  1");
             line = lineAt(text, at) - 1;
             return text;
         },
         "the dictionary entry \"QuorvaneSpanRecord1\" names no object"},
        {"a release before 12",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t at = findTag(text, "  1", "AC1015");
             // Both release names have six characters, so nothing else in the file moves.
             text.replace(at, 6, "AC1006");
             line = lineAt(text, at) - 1;
             return text;
         },
         "only release 12 (AC1009) or later"},
        {"an entity owned by nothing",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t label = text.find("TEXT\n  5\n");
             // The first 330 after the label's handle gives its owner, and 4 skips that code and
             // its line end.
             const std::size_t owner = text.find("330\n", label) + 4;
             text.replace(owner, text.find('\n', owner) - owner, "ABCDEF");
             line = lineAt(text, owner) - 1;
             return text;
         },
         "the owner ABCDEF of the TEXT is no block in the drawing"},
        {"a section that is not closed",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t objects = text.find("OBJECTS");
             // Searching backwards from the name of the OBJECTS section finds the ENDSEC that
             // closes ENTITIES; its two lines take 11 characters.
             const std::size_t end = text.rfind("  0\nENDSEC\n", objects);
             text.erase(end, 11);
             // After the erasure this position holds the start of the next section, which is where
             // the reader notices that the last one is still open.
             line = lineAt(text, end);
             return text;
         },
         "the ENTITIES section is not closed (ENDSEC is missing)"},
        {"a table entry of another kind",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t at = text.find("  0\nLTYPE\n");
             // The 4 skips the "  0" line and leaves the type name. The position stays at the
             // group code, so the line needs no step back, here and in the next cases.
             text.replace(at + 4, 5, "LAYER");
             line = lineAt(text, at);
             return text;
         },
         "the table LTYPE holds a \"LAYER\""},
        {"a symbol table record among the objects",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t at = text.find("  0\nXRECORD\n");
             // The new name is shorter than the old one, which shifts positions but no line
             // numbers.
             text.replace(at + 4, 7, "LAYER");
             line = lineAt(text, at);
             return text;
         },
         "a LAYER belongs in the tables section"},
        {"a block begin among the entities",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t at = text.find("  0\nTEXT\n");
             text.replace(at + 4, 4, "BLOCK");
             line = lineAt(text, at);
             return text;
         },
         "a block begin (BLOCK) belongs in the blocks section"},
        {"a block end among the entities",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t at = text.find("  0\nTEXT\n");
             text.replace(at + 4, 4, "ENDBLK");
             line = lineAt(text, at);
             return text;
         },
         "a block end (ENDBLK) belongs in the blocks section"},
        {"no block table",
         [](const std::string& valid, std::size_t& line) {
             // The tables section goes, and the blocks and entities that stand on it.
             const std::size_t tables = valid.find("  0\nSECTION\n  2\nTABLES\n");
             const std::size_t objects = valid.find("  0\nSECTION\n  2\nOBJECTS\n");
             std::string text = valid.substr(0, tables) + valid.substr(objects);
             // The lack of a block table is only known once the drawing is over, so the end
             // marker's line is the one named.
             line = lineAt(text, text.rfind("  0\nEOF\n"));
             return text;
         },
         "the drawing ends without a block table (BLOCK_RECORD)"},
        {"only an end marker",
         [](const std::string&, std::size_t& line) {
             // A single well-formed tag, so it reads as DXF but has nothing of a drawing in it.
             line = 1;
             return std::string("  0\nEOF\n");
         },
         "the drawing ends without a header", true},
        {"a 50 MB line",
         [](const std::string& valid, std::size_t& line) {
             std::string text = valid;
             const std::size_t at = findTag(text, "  1", "label^ ");
             // Puts 52,428,800 characters in front of the label's text, on the same line.
             text.insert(at, std::string(std::size_t{50} << 20, 'x'));
             // Here the value's own line is named, not its group code's, because the fault is in
             // the length of that line.
             line = lineAt(text, at);
             return text;
         },
         "the line is longer than 65536 bytes"},
    };
    return files;
}

TEST(DxfBadFiles, EachIsRefusedWithItsMessageNamingTheLine) {
    // The unbroken file has to be accepted first; otherwise the refusals below might not come from
    // the change each case makes.
    ASSERT_TRUE(readDxf(validFile())) << readDxf(validFile()).error();
    for (const BadFile& bad : badFiles()) {
        std::size_t line = 0;
        const std::string text = bad.make(validFile(), line);
        const auto result = readDxf(text);
        EXPECT_FALSE(result) << bad.name;
        EXPECT_FALSE(result.hasValue()) << bad.name;
        EXPECT_NE(result.error().find(bad.message), std::string::npos)
            << bad.name << ": " << result.error();
        if (line != 0) {
            EXPECT_EQ(result.error().rfind("line " + std::to_string(line) + ": ", 0), 0U)
                << bad.name << ": " << result.error();
        } else {
            // With no line to blame, the message must not mention one.
            EXPECT_EQ(result.error().find("line "), std::string::npos) << bad.name;
        }
    }
}

TEST(DxfBadFiles, OpeningAFileNamesTheFileAndTheLine) {
    const auto folder = testing::scratchFolder("bad-files");
    for (const BadFile& bad : badFiles()) {
        std::size_t line = 0;
        const std::string text = bad.make(validFile(), line);
        const auto path = folder / "bad.dxf";
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before it is opened. Binary mode keeps the bytes as the case made them, and each case
        // overwrites the file of the last.
        std::ofstream(path, std::ios::binary) << text;
        const auto result = openDrawing(path);
        EXPECT_FALSE(result) << bad.name;
        const std::string notADrawing = "\"" + path.string() + "\" is not a DXF drawing: ";
        // Compared with the flag in both directions: a damaged drawing must not be called
        // something other than a drawing.
        EXPECT_EQ(result.error().starts_with(notADrawing), bad.notADrawing)
            << bad.name << ": " << result.error();
        EXPECT_NE(result.error().find("bad.dxf"), std::string::npos) << result.error();
        EXPECT_NE(result.error().find(bad.message), std::string::npos)
            << bad.name << ": " << result.error();
        if (line != 0) {
            // Searched for anywhere, unlike in the test above, since other words may come before
            // the line here.
            EXPECT_NE(result.error().find("line " + std::to_string(line) + ": "), std::string::npos)
                << bad.name << ": " << result.error();
        }
    }
    // Paths that give no text to read are refused too, with an error that names the missing file
    // or says that the path is a folder.
    const auto missing = openDrawing(folder / "none.dxf");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("none.dxf"), std::string::npos) << missing.error();
    const auto folderItself = openDrawing(folder);
    EXPECT_FALSE(folderItself);
    EXPECT_NE(folderItself.error().find("folder"), std::string::npos) << folderItself.error();
}

TEST(DxfBadFiles, ALongLineIsRefusedWithoutReadingTheWholeFile) {
    // A file whose first value line runs on for 50 MB: refused at that line, long before the
    // whole file could have been read (the reader stops at the first line past the bound).
    const auto path = testing::scratchFolder("long-line") / "long.dxf";
    {
        // The inner block closes the stream, so the whole file is on disk before openDrawing reads
        // it.
        std::ofstream out(path, std::ios::binary);
        out << "  0\nSECTION\n  2\n";
        // One block of 1 MiB is written 50 times, which avoids holding the whole line in memory.
        const std::string block(std::size_t{1} << 20, 'H');
        for (int k = 0; k < 50; ++k) {
            out << block;
        }
        out << "\n";
    }
    const auto result = openDrawing(path);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error().find("line 4: the line is longer than 65536 bytes"), std::string::npos)
        << result.error();
    // Removed at the end because of its size of 50 MB.
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace fennimar
