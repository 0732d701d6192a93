/*
 * Turns the text of a resource script into dialog templates and strings, or into one message that
 * names the file and line of the first error. ScriptParser::run cuts the text into lines,
 * LineLexer turns a line into tokens, and a Statement over those tokens goes to the handler for
 * the current State. The Statement shares the parser's symbol table and error text, so a false or
 * empty return means the message is already stored and callers just pass the failure up. Finished
 * dialogs and strings collect in script_, which run moves out once the text has ended outside a
 * block.
 */
#include "framework/resource_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace fennimar {
namespace {

// The lexer knows no keywords: BEGIN, IDOK and WS_CHILD are all Word tokens, and the parser
// decides from the position what a word means.
enum class TokenKind { Word, Number, String, Comma, Bar, OpenBrace, CloseBrace };

struct Token {
    TokenKind kind = TokenKind::Word;
    std::string text;  // the word, the string's contents, or the punctuation
    // Filled in for Number tokens and 0 for the other kinds. A number keeps its spelling in text,
    // so 0x10 has the text "0x10" and the number 16.
    std::int64_t number = 0;
};

// Limits the digits before the sign is applied, so a token's number lies between -4294967295 and
// 4294967295. The upper end lets a number fill a whole 32-bit style.
constexpr std::int64_t largestNumber = 0xFFFFFFFF;

bool isWordStart(char c) {
    // The cast matters here and in the next two functions: where char is signed, a byte above 127
    // is negative, and passing that to the cctype functions is undefined.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::String:
            return "\"" + token.text + "\"";
        default:
            return "'" + token.text + "'";
    }
}

// Splits one line into tokens; false with a message for text that is not a token.
class LineLexer {
  public:
    explicit LineLexer(std::string_view line) : line_(line) {}

    // Appends to tokens from left to right. Each branch either moves position_ past what it read
    // or returns, which is what ends the loop. After a failure tokens may still hold what came
    // before the bad text.
    bool run(std::vector<Token>& tokens, std::string& error) {
        while (position_ < line_.size()) {
            const char c = line_[position_];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++position_;
            } else if (c == '/' && peek(1) == '/') {
                // The rest of the line is dropped. A // inside a string does not reach this
                // branch, because readString consumes the string up to its closing quote.
                return true;
            } else if (c == '/' && peek(1) == '*') {
                error = "block comments (/* */) are not supported; use //";
                return false;
            } else if (c == '"') {
                if (!readString(tokens, error)) {
                    return false;
                }
            } else if (isDigit(c) || (c == '-' && isDigit(peek(1)))) {
                // A minus sign starts a number only with a digit right behind it: "-5" is one
                // token, while "- 5" and "-IDOK" are refused for an unexpected character.
                if (!readNumber(tokens, error)) {
                    return false;
                }
            } else if (isWordStart(c)) {
                const std::size_t start = position_;
                while (position_ < line_.size() && isWordChar(line_[position_])) {
                    ++position_;
                }
                tokens.push_back(
                    {TokenKind::Word, std::string(line_.substr(start, position_ - start)), 0});
            } else if (c == ',' || c == '|' || c == '{' || c == '}') {
                const TokenKind kind = c == ','   ? TokenKind::Comma
                                       : c == '|' ? TokenKind::Bar
                                       : c == '{' ? TokenKind::OpenBrace
                                                  : TokenKind::CloseBrace;
                tokens.push_back({kind, std::string(1, c), 0});
                ++position_;
            } else {
                error = std::string("unexpected character '") + c + "'";
                return false;
            }
        }
        return true;
    }

  private:
    // Gives '\0' beyond the end of the line, so callers can look ahead without a bounds check of
    // their own.
    [[nodiscard]] char peek(std::size_t ahead) const {
        return position_ + ahead < line_.size() ? line_[position_ + ahead] : '\0';
    }

    // Expects position_ on the opening quote and leaves it behind the closing one. The token gets
    // the decoded contents, not the spelling in the script.
    bool readString(std::vector<Token>& tokens, std::string& error) {
        std::string text;
        ++position_;  // the opening quote
        while (true) {
            if (position_ >= line_.size()) {
                error = "the string is not closed by a \"";
                return false;
            }
            const char c = line_[position_];
            if (c == '"') {
                // The doubled quote has to be tested before a quote is taken as the end: "a""b" is
                // the single string a"b, not two strings side by side.
                if (peek(1) == '"') {
                    text += '"';
                    position_ += 2;
                    continue;
                }
                ++position_;
                break;
            }
            if (c == '\\') {
                const char escaped = peek(1);
                switch (escaped) {
                    case 'n':
                        text += '\n';
                        break;
                    case 't':
                        text += '\t';
                        break;
                    case '"':
                        text += '"';
                        break;
                    case '\\':
                        text += '\\';
                        break;
                    default:
                        // Refusing unknown escapes means a backslash meant literally has to be
                        // doubled: "C:\dir" fails at \d, "C:\\dir" is accepted.
                        error = std::string("unknown escape \\") + escaped + " in a string";
                        return false;
                }
                // Steps over the backslash and the escaped character together; otherwise the quote
                // in \" would be read next and close the string.
                position_ += 2;
                continue;
            }
            text += c;
            ++position_;
        }
        tokens.push_back({TokenKind::String, std::move(text), 0});
        return true;
    }

    // Expects position_ on a digit, or on a minus sign followed by one, as run has checked. That
    // is why line_[position_] can be read below without a bounds check.
    bool readNumber(std::vector<Token>& tokens, std::string& error) {
        const std::size_t start = position_;
        const bool negative = line_[position_] == '-';
        if (negative) {
            ++position_;
        }
        const bool hex = line_[position_] == '0' && (peek(1) == 'x' || peek(1) == 'X');
        if (hex) {
            position_ += 2;
        }
        const int base = hex ? 16 : 10;
        std::int64_t value = 0;
        std::size_t digits = 0;
        // Runs over word characters rather than digits, so that "12ab" is refused as a bad number
        // instead of being split into the number 12 and the word ab.
        while (position_ < line_.size() && isWordChar(line_[position_])) {
            const char c = line_[position_];
            const int digit = isDigit(c) ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c)) != 0
                                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                  : -1;
            if (digit < 0) {
                // position_ is still on the offending character, and the + 1 includes it: "12ab"
                // is reported as '12a'.
                error = "'" + std::string(line_.substr(start, position_ - start + 1)) +
                        "' is not a number";
                return false;
            }
            value = value * base + digit;
            // Checking after each digit keeps the arithmetic in range: value is at most 0xFFFFFFFF
            // before a step, and that times 16 plus 15 is far below the 64-bit limit.
            if (value > largestNumber) {
                // Moves to the end of the word so that the message quotes the number as it was
                // written, not just the digits up to the overflow.
                while (position_ < line_.size() && isWordChar(line_[position_])) {
                    ++position_;
                }
                error = "the number " + std::string(line_.substr(start, position_ - start)) +
                        " is too large";
                return false;
            }
            ++digits;
            ++position_;
        }
        // Reached with no digits for a bare "0x", whose prefix was skipped above. A decimal number
        // has at least the digit that brought run here.
        if (digits == 0) {
            error = "'" + std::string(line_.substr(start, position_ - start)) + "' is not a number";
            return false;
        }
        tokens.push_back({TokenKind::Number, std::string(line_.substr(start, position_ - start)),
                          negative ? -value : value});
        return true;
    }

    std::string_view line_;
    std::size_t position_ = 0;
};

// One row of the table below. hasText says whether a quoted text and a comma come before the
// control id; defaultStyle is what the style flags in the script are added to or removed from.
struct ControlStatement {
    std::string_view keyword;
    ControlKind kind;
    bool hasText;
    DWORD defaultStyle;
};

constexpr DWORD childStyle = WS_CHILD | WS_VISIBLE;

// Supplies the syntax and default style of the control statements that parseDialogBody accepts.
// The keywords are spelled out again in its "unknown control statement" message, so a new row
// needs a change there too.
constexpr std::array controlStatements{
    ControlStatement{"DEFPUSHBUTTON", ControlKind::DefaultPushButton, true,
                     childStyle | BS_DEFPUSHBUTTON | WS_TABSTOP},
    ControlStatement{"PUSHBUTTON", ControlKind::PushButton, true,
                     childStyle | BS_PUSHBUTTON | WS_TABSTOP},
    ControlStatement{"LTEXT", ControlKind::LeftText, true, childStyle | SS_LEFT | WS_GROUP},
    ControlStatement{"RTEXT", ControlKind::RightText, true, childStyle | SS_RIGHT | WS_GROUP},
    ControlStatement{"CTEXT", ControlKind::CenterText, true, childStyle | SS_CENTER | WS_GROUP},
    ControlStatement{"GROUPBOX", ControlKind::GroupBox, true, childStyle | BS_GROUPBOX},
    ControlStatement{"EDITTEXT", ControlKind::EditText, false,
                     childStyle | ES_LEFT | WS_BORDER | WS_TABSTOP},
};

// Compares the whole keyword with case, so "LText" is not found and gives nullptr. The result
// points into the constant table and needs no freeing.
const ControlStatement* findControlStatement(std::string_view keyword) {
    const auto* found = std::find_if(
        controlStatements.begin(), controlStatements.end(),
        [keyword](const ControlStatement& statement) { return statement.keyword == keyword; });
    return found == controlStatements.end() ? nullptr : found;
}

// These words may follow DIALOG, DIALOGEX or STRINGTABLE. The parser skips them and stores nothing
// for them.
bool isMemoryOption(std::string_view word) {
    return word == "DISCARDABLE" || word == "MOVEABLE" || word == "FIXED" || word == "PURE" ||
           word == "IMPURE" || word == "PRELOAD" || word == "LOADONCALL";
}

// The tokens of one statement, read from left to right.
class Statement {
  public:
    // Takes over the tokens but keeps references to the symbols and the error text, which must
    // outlive the statement. The parser passes its own members and uses the statement within one
    // line.
    Statement(std::vector<Token> tokens, std::map<std::string, std::int64_t>& symbols,
              std::string& error)
        : tokens_(std::move(tokens)), symbols_(symbols), error_(error) {}

    [[nodiscard]] bool atEnd() const { return position_ >= tokens_.size(); }
    // Needs a token to be left, so check atEnd() first. isWord and isKind make that check
    // themselves and simply give false at the end of the line.
    [[nodiscard]] const Token& current() const { return tokens_[position_]; }
    [[nodiscard]] bool isWord(std::string_view word) const {
        return !atEnd() && current().kind == TokenKind::Word && current().text == word;
    }
    [[nodiscard]] bool isKind(TokenKind kind) const { return !atEnd() && current().kind == kind; }
    void skip() { ++position_; }

    // Returns false so that a bool function can write "return fail(...)". The functions that
    // return an optional call it and then return nullopt.
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    // A number or a symbol for one.
    std::optional<std::int64_t> value(std::string_view what) {
        // The argument names the wanted item for the messages. The position moves on only after
        // success, so a refused token is still the current one.
        if (atEnd()) {
            fail("missing " + std::string(what));
            return std::nullopt;
        }
        const Token& token = current();
        if (token.kind == TokenKind::Number) {
            // token stays valid after this call: skip moves the index and leaves the token vector
            // alone.
            skip();
            return token.number;
        }
        if (token.kind == TokenKind::Word) {
            const auto symbol = symbols_.find(token.text);
            if (symbol == symbols_.end()) {
                fail("unknown symbol '" + token.text + "' for " + std::string(what));
                return std::nullopt;
            }
            skip();
            return symbol->second;
        }
        fail("expected " + std::string(what) + ", found " + describe(token));
        return std::nullopt;
    }

    // Both bounds are inclusive and must fit an int, because the result is cast to one without a
    // further check. The callers stay within -32768 to 65535.
    std::optional<int> valueInRange(std::string_view what, std::int64_t low, std::int64_t high) {
        const std::optional<std::int64_t> number = value(what);
        if (!number) {
            return std::nullopt;
        }
        if (*number < low || *number > high) {
            fail("the " + std::string(what) + " " + std::to_string(*number) + " is out of range (" +
                 std::to_string(low) + " to " + std::to_string(high) + ")");
            return std::nullopt;
        }
        return static_cast<int>(*number);
    }

    std::optional<std::string> string(std::string_view what) {
        if (!isKind(TokenKind::String)) {
            fail("expected " + std::string(what) + " in double quotes" + found());
            return std::nullopt;
        }
        std::string text = current().text;
        skip();
        return text;
    }

    bool comma(std::string_view before) {
        if (!isKind(TokenKind::Comma)) {
            return fail("expected ',' before " + std::string(before) + found());
        }
        skip();
        return true;
    }

    // Flags joined by "|", each a style name or a number; "NOT flag" removes it from base.
    std::optional<DWORD> style(DWORD base) {
        // Works from left to right, so a later flag wins over an earlier one. For a PUSHBUTTON,
        // whose base contains WS_TABSTOP, "NOT WS_TABSTOP | WS_DISABLED" first clears the tab stop
        // and then adds WS_DISABLED, leaving the other default flags in place.
        DWORD style = base;
        while (true) {
            // Tested anew for each flag: in "NOT A | B" the NOT covers A, and B is added.
            const bool remove = isWord("NOT");
            if (remove) {
                skip();
            }
            if (atEnd()) {
                fail("missing a style flag");
                return std::nullopt;
            }
            DWORD flag = 0;
            const Token& token = current();
            if (token.kind == TokenKind::Number) {
                // The cast wraps a negative number modulo 2 to the power 32, so -1 stands for all
                // 32 bits.
                flag = static_cast<DWORD>(token.number);
            } else if (token.kind == TokenKind::Word) {
                const std::optional<DWORD> known = styleValue(token.text);
                if (!known) {
                    fail("unknown style flag '" + token.text + "'");
                    return std::nullopt;
                }
                flag = *known;
            } else {
                fail("expected a style flag, found " + describe(token));
                return std::nullopt;
            }
            skip();
            style = remove ? (style & ~flag) : (style | flag);
            if (!isKind(TokenKind::Bar)) {
                return style;
            }
            // After a bar the loop asks for another flag, which makes "WS_BORDER |" at the end of
            // a line an error rather than a bar that is ignored.
            skip();
        }
    }

    // Handlers call this once they have read what they know, so leftover tokens are reported
    // instead of being dropped silently.
    bool end(std::string_view statement) {
        if (!atEnd()) {
            return fail("unexpected " + describe(current()) + " after " + std::string(statement));
        }
        return true;
    }

    [[nodiscard]] std::string found() const {
        return atEnd() ? std::string(", found the end of the line")
                       : ", found " + describe(current());
    }

  private:
    std::vector<Token> tokens_;
    std::size_t position_ = 0;
    std::map<std::string, std::int64_t>& symbols_;
    std::string& error_;
};

// Positions and sizes are held to the range of a signed 16-bit number; readRectangle raises the
// lower bound to 0 for width and height.
constexpr std::int64_t smallestCoordinate = -32768;
constexpr std::int64_t largestCoordinate = 32767;
// Admits both the signed and the unsigned reading of a 16-bit id, so that IDC_STATIC, which is -1,
// and ids up to 65535 both pass. The two are not converted into each other: -1 stays -1.
constexpr std::int64_t smallestControlId = -32768;
constexpr std::int64_t largestControlId = 65535;

class ScriptParser {
  public:
    // The standard button ids are ordinary entries in the symbol table. A script may therefore
    // repeat "#define IDOK 1", while giving IDOK another value is refused as a conflict.
    explicit ScriptParser(std::string_view fileName)
        : fileName_(fileName), symbols_{{"IDOK", 1},       {"IDCANCEL", 2}, {"IDABORT", 3},
                                        {"IDRETRY", 4},    {"IDIGNORE", 5}, {"IDYES", 6},
                                        {"IDNO", 7},       {"IDCLOSE", 8},  {"IDHELP", 9},
                                        {"IDC_STATIC", -1}} {}

    // Can be called once per parser, since it moves script_ out and leaves the line count and
    // symbols as they are at the end of the text.
    ResourceScriptResult run(std::string_view text) {
        std::size_t start = 0;
        // The <= gives a last line without a newline its turn and treats empty text as one empty
        // line. At the end of the text start becomes size + 1, which stops the loop.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            ++lineNumber_;
            if (!parseLine(text.substr(start, end - start))) {
                return failure(lineNumber_);
            }
            start = end + 1;
        }
        // The text ran out inside a block. The error is reported at the line that opened the
        // block, which is more useful than the last line of the script.
        if (state_ == State::DialogHeader || state_ == State::DialogBody) {
            error_ = "dialog " + std::to_string(dialog_.id) + " is not closed by END";
            return failure(blockLine_);
        }
        if (state_ == State::StringTableHeader || state_ == State::StringTableBody) {
            error_ = "STRINGTABLE is not closed by END";
            return failure(blockLine_);
        }
        return {std::move(script_), {}};
    }

  private:
    // A header state lasts from the opening line to BEGIN and a body state from BEGIN to END,
    // which leads back to TopLevel. Blocks do not nest.
    enum class State { TopLevel, DialogHeader, DialogBody, StringTableHeader, StringTableBody };

    [[nodiscard]] ResourceScriptResult failure(int line) const {
        return {std::nullopt,
                std::string(fileName_) + " line " + std::to_string(line) + ": " + error_};
    }

    bool parseLine(std::string_view line) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        // Directives are picked out before the lexer sees the line, because '#' is not a token and
        // would be refused as an unexpected character.
        if (first != std::string_view::npos && line[first] == '#') {
            return parseDirective(line.substr(first));
        }
        std::vector<Token> tokens;
        if (!LineLexer(line).run(tokens, error_)) {
            return false;
        }
        // Blank lines and lines with just a comment end here in every state. The handlers below
        // can thus rely on a first token and call current() at once.
        if (tokens.empty()) {
            return true;
        }
        Statement statement(std::move(tokens), symbols_, error_);
        switch (state_) {
            case State::TopLevel:
                return parseTopLevel(statement);
            case State::DialogHeader:
                return parseDialogHeader(statement);
            case State::DialogBody:
                return parseDialogBody(statement);
            case State::StringTableHeader:
                return parseBegin(statement, "STRINGTABLE", State::StringTableBody);
            case State::StringTableBody:
                return parseString(statement);
        }
        return false;
    }

    bool parseDirective(std::string_view line) {
        std::vector<Token> tokens;
        // The text behind the '#' is lexed like any other line, so "# define" with a space and a
        // // comment after the value are both accepted.
        if (!LineLexer(line.substr(1)).run(tokens, error_)) {
            return false;
        }
        if (tokens.empty() || tokens[0].kind != TokenKind::Word || tokens[0].text != "define") {
            error_ = "only #define is supported among the # directives";
            return false;
        }
        if (state_ != State::TopLevel) {
            error_ = "#define inside a dialog or string table";
            return false;
        }
        Statement statement(std::move(tokens), symbols_, error_);
        statement.skip();
        if (!statement.isKind(TokenKind::Word)) {
            return statement.fail("expected a symbol name after #define" + statement.found());
        }
        const std::string name = statement.current().text;
        statement.skip();
        // The value can itself be a known symbol: after "#define A 5", "#define B A" stores 5 for
        // B. It is resolved here, so B holds the number and no link to A.
        const std::optional<std::int64_t> value = statement.value("the value of " + name);
        if (!value || !statement.end("#define " + name)) {
            return false;
        }
        // emplace leaves an existing entry untouched, which allows a repeated definition with the
        // same value and keeps the old value for the message when they differ.
        const auto [existing, added] = symbols_.emplace(name, *value);
        if (!added && existing->second != *value) {
            error_ = "'" + name + "' is already defined as " + std::to_string(existing->second);
            return false;
        }
        return true;
    }

    bool parseTopLevel(Statement& statement) {
        if (statement.isWord("STRINGTABLE")) {
            statement.skip();
            while (!statement.atEnd() && statement.current().kind == TokenKind::Word &&
                   isMemoryOption(statement.current().text)) {
                statement.skip();
            }
            if (!statement.end("STRINGTABLE")) {
                return false;
            }
            state_ = State::StringTableHeader;
            blockLine_ = lineNumber_;
            return true;
        }
        if (statement.isWord("END") || statement.isKind(TokenKind::CloseBrace)) {
            return statement.fail("END without BEGIN");
        }
        // A word that is not a symbol is caught before it is read as an id. Otherwise a mistyped
        // statement would be reported as an unknown symbol for a resource id.
        if (statement.isKind(TokenKind::Word) && !symbols_.contains(statement.current().text)) {
            return statement.fail("unknown statement '" + statement.current().text +
                                  "': expected a dialog (ID DIALOG x, y, width, height) or "
                                  "STRINGTABLE");
        }
        const std::optional<int> id = statement.valueInRange("resource id", 1, 65535);
        if (!id) {
            return false;
        }
        const bool dialog = statement.isWord("DIALOG");
        const bool dialogEx = statement.isWord("DIALOGEX");
        if (!dialog && !dialogEx) {
            return statement.fail("expected DIALOG or DIALOGEX after the resource id " +
                                  std::to_string(*id) + statement.found());
        }
        statement.skip();
        while (!statement.atEnd() && statement.current().kind == TokenKind::Word &&
               isMemoryOption(statement.current().text)) {
            statement.skip();
        }
        // Starts from a fresh template, since dialog_ still holds what the previous dialog left
        // behind after being moved into script_.
        dialog_ = DialogTemplate{};
        dialog_.id = static_cast<UINT>(*id);
        dialog_.extended = dialogEx;
        if (!readRectangle(statement, dialog_.x, dialog_.y, dialog_.width, dialog_.height)) {
            return false;
        }
        if (dialogEx && statement.isKind(TokenKind::Comma)) {
            statement.skip();
            // The help id is checked for being a number or a known symbol, but its value is not
            // kept.
            if (!statement.value("help id")) {
                return false;
            }
        }
        if (!statement.end(dialogEx ? "DIALOGEX x, y, width, height"
                                    : "DIALOG x, y, width, height")) {
            return false;
        }
        // Compares with the finished dialogs in script_. The current one joins them at its END, so
        // it cannot match itself.
        if (script_.findDialog(dialog_.id) != nullptr) {
            return statement.fail("dialog " + std::to_string(dialog_.id) + " is defined twice");
        }
        // The style of a dialog without a STYLE line. A STYLE line replaces it instead of adding
        // to it.
        dialog_.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        hasStyle_ = hasExStyle_ = hasCaption_ = hasFont_ = false;
        state_ = State::DialogHeader;
        blockLine_ = lineNumber_;
        return true;
    }

    // Reads "x, y, width, height" with the commas between them but none before x: a dialog header
    // has no comma there, and a control statement has already consumed its own. On failure some of
    // the outputs may be set, which does no harm because parsing stops.
    static bool readRectangle(Statement& statement, int& x, int& y, int& width, int& height) {
        struct Field {
            const char* name;
            std::int64_t low;
            int& value;
        };
        const std::array fields{Field{"x", smallestCoordinate, x},
                                Field{"y", smallestCoordinate, y}, Field{"width", 0, width},
                                Field{"height", 0, height}};
        bool first = true;
        for (const Field& field : fields) {
            if (!first && !statement.comma(std::string("the ") + field.name)) {
                return false;
            }
            first = false;
            const std::optional<int> value =
                statement.valueInRange(field.name, field.low, largestCoordinate);
            if (!value) {
                return false;
            }
            field.value = *value;
        }
        return true;
    }

    // Consumes the keyword and notes that it was seen. The flags are reset at each dialog header,
    // so the limit of one applies per dialog.
    bool once(bool& seen, Statement& statement, std::string_view what) const {
        if (seen) {
            return statement.fail("a second " + std::string(what) + " for dialog " +
                                  std::to_string(dialog_.id));
        }
        seen = true;
        statement.skip();
        return true;
    }

    bool parseDialogHeader(Statement& statement) {
        if (statement.isWord("STYLE")) {
            if (!once(hasStyle_, statement, "STYLE")) {
                return false;
            }
            const std::optional<DWORD> style = statement.style(0);
            if (!style) {
                return false;
            }
            // STYLE and FONT may come in either order. If FONT came first, its DS_SETFONT is
            // carried over here; if it comes later, it adds the bit to this style.
            dialog_.style = *style | (dialog_.style & DS_SETFONT);
            return statement.end("STYLE");
        }
        if (statement.isWord("EXSTYLE")) {
            if (!once(hasExStyle_, statement, "EXSTYLE")) {
                return false;
            }
            const std::optional<DWORD> style = statement.style(0);
            if (!style) {
                return false;
            }
            dialog_.exStyle = *style;
            return statement.end("EXSTYLE");
        }
        if (statement.isWord("CAPTION")) {
            if (!once(hasCaption_, statement, "CAPTION")) {
                return false;
            }
            std::optional<std::string> caption = statement.string("the caption");
            if (!caption) {
                return false;
            }
            dialog_.caption = std::move(*caption);
            return statement.end("CAPTION");
        }
        if (statement.isWord("FONT")) {
            if (!once(hasFont_, statement, "FONT")) {
                return false;
            }
            const std::optional<int> size = statement.valueInRange("font size", 1, 1000);
            if (!size || !statement.comma("the font name")) {
                return false;
            }
            std::optional<std::string> name = statement.string("the font name");
            if (!name) {
                return false;
            }
            if (dialog_.extended) {
                // These extra values may stop after any one of them. They are checked as numbers
                // or symbols and then dropped; just the size and the name are stored.
                for (const char* what : {"font weight", "italic flag", "character set"}) {
                    if (!statement.isKind(TokenKind::Comma)) {
                        break;
                    }
                    statement.skip();
                    if (!statement.value(what)) {
                        return false;
                    }
                }
            }
            dialog_.fontSize = *size;
            dialog_.fontName = std::move(*name);
            dialog_.style |= DS_SETFONT;
            return statement.end("FONT size, \"name\"");
        }
        if (statement.isWord("BEGIN") || statement.isKind(TokenKind::OpenBrace)) {
            return parseBegin(statement, "dialog", State::DialogBody);
        }
        return statement.fail("expected STYLE, EXSTYLE, CAPTION, FONT or BEGIN in dialog " +
                              std::to_string(dialog_.id) + ", found " +
                              describe(statement.current()));
    }

    // Serves both kinds of block: the caller gives the name for the message and the state to
    // enter. BEGIN has to stand alone on its line, so "BEGIN LTEXT ..." is refused.
    bool parseBegin(Statement& statement, std::string_view block, State next) {
        if (!statement.isWord("BEGIN") && !statement.isKind(TokenKind::OpenBrace)) {
            return statement.fail("expected BEGIN after " + std::string(block) + ", found " +
                                  describe(statement.current()));
        }
        statement.skip();
        if (!statement.end("BEGIN")) {
            return false;
        }
        state_ = next;
        return true;
    }

    static bool isEnd(const Statement& statement) {
        return statement.isWord("END") || statement.isKind(TokenKind::CloseBrace);
    }

    bool parseDialogBody(Statement& statement) {
        if (isEnd(statement)) {
            statement.skip();
            if (!statement.end("END")) {
                return false;
            }
            // The dialog becomes part of the result only here, after its END, so script_ holds
            // complete dialogs.
            script_.dialogs.push_back(std::move(dialog_));
            state_ = State::TopLevel;
            return true;
        }
        if (statement.current().kind != TokenKind::Word) {
            return statement.fail("expected a control statement, found " +
                                  describe(statement.current()));
        }
        const std::string keyword = statement.current().text;
        const ControlStatement* kind = findControlStatement(keyword);
        if (kind == nullptr) {
            return statement.fail("unknown control statement '" + keyword +
                                  "' (DEFPUSHBUTTON, PUSHBUTTON, LTEXT, RTEXT, CTEXT, GROUPBOX "
                                  "or EDITTEXT)");
        }
        statement.skip();
        ControlTemplate control;
        control.kind = kind->kind;
        // Keeps the script line with the control, so that it can still be traced to its source
        // after parsing.
        control.line = lineNumber_;
        if (kind->hasText) {
            std::optional<std::string> text = statement.string("the " + keyword + " text");
            if (!text || !statement.comma("the control id")) {
                return false;
            }
            control.text = std::move(*text);
        }
        const std::optional<int> id =
            statement.valueInRange("control id", smallestControlId, largestControlId);
        if (!id || !statement.comma("x")) {
            return false;
        }
        control.id = *id;
        if (!readRectangle(statement, control.x, control.y, control.width, control.height)) {
            return false;
        }
        // Without a style the control keeps its kind's defaults. With one, the flags start from
        // those same defaults, whereas the extended style starts from 0.
        control.style = kind->defaultStyle;
        if (statement.isKind(TokenKind::Comma)) {
            statement.skip();
            const std::optional<DWORD> style = statement.style(kind->defaultStyle);
            if (!style) {
                return false;
            }
            control.style = *style;
            if (statement.isKind(TokenKind::Comma)) {
                statement.skip();
                const std::optional<DWORD> exStyle = statement.style(0);
                if (!exStyle) {
                    return false;
                }
                control.exStyle = *exStyle;
            }
        }
        if (!statement.end(keyword)) {
            return false;
        }
        dialog_.controls.push_back(std::move(control));
        return true;
    }

    // Handles one line inside a string table: its end, or an id and a string. The comma between
    // them is optional, so 1 "text" and 1, "text" mean the same.
    bool parseString(Statement& statement) {
        if (isEnd(statement)) {
            statement.skip();
            if (!statement.end("END")) {
                return false;
            }
            state_ = State::TopLevel;
            return true;
        }
        const std::optional<int> id = statement.valueInRange("string id", 0, 65535);
        if (!id) {
            return false;
        }
        if (statement.isKind(TokenKind::Comma)) {
            statement.skip();
        }
        std::optional<std::string> text = statement.string("the string");
        if (!text || !statement.end("the string")) {
            return false;
        }
        // Looks through the strings of the whole script, so an id may not be used again in a later
        // STRINGTABLE either.
        if (script_.findString(static_cast<UINT>(*id)) != nullptr) {
            return statement.fail("string " + std::to_string(*id) + " is defined twice");
        }
        script_.strings.push_back({static_cast<UINT>(*id), std::move(*text)});
        return true;
    }

    std::string_view fileName_;
    std::map<std::string, std::int64_t> symbols_;
    ResourceScript script_;
    DialogTemplate dialog_;
    bool hasStyle_ = false;
    bool hasExStyle_ = false;
    bool hasCaption_ = false;
    bool hasFont_ = false;
    State state_ = State::TopLevel;
    int lineNumber_ = 0;
    // The line of the latest DIALOG, DIALOGEX or STRINGTABLE statement, used when its END is
    // missing.
    int blockLine_ = 0;
    std::string error_;
};

}  // namespace

// A new parser for each call keeps symbols and state from carrying over from one script to the
// next.
ResourceScriptResult parseResourceScript(std::string_view text, std::string_view fileName) {
    return ScriptParser(fileName).run(text);
}

}  // namespace fennimar
