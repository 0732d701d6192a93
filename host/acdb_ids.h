#pragma once
// Object identifiers, persistent handles and entity names of the drawing database.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>

// Short-lived name of an entity, as selection and acdbEntLast give it.
using ads_name = std::int64_t[2];
using ads_real = double;
using ads_point = ads_real[3];

// Identifies one object of the working database for the length of a session. The null id
// designates nothing. Our host numbers the objects of a database; the number is not persistent
// (the handle is).
class AcDbObjectId {
public:
    static const AcDbObjectId kNull;

    constexpr AcDbObjectId() = default;
    constexpr explicit AcDbObjectId(std::uint64_t serial) : serial_(serial) {}

    [[nodiscard]] constexpr bool isNull() const { return serial_ == 0; }
    constexpr void setNull() { serial_ = 0; }
    [[nodiscard]] constexpr std::uint64_t serial() const { return serial_; }

    constexpr auto operator<=>(const AcDbObjectId&) const = default;

private:
    std::uint64_t serial_ = 0;
};

inline constexpr AcDbObjectId AcDbObjectId::kNull{};

// Persistent name of an object: a 64-bit number, written as upper-case hexadecimal text without
// leading zeros. The handle 0 is the null handle.
class AcDbHandle {
public:
    constexpr AcDbHandle() = default;
    constexpr explicit AcDbHandle(std::uint64_t value) : value_(value) {}
    // Text that is not a hexadecimal number of 1 to 16 digits gives the null handle.
    explicit AcDbHandle(const char* hexText) {
        if (hexText == nullptr || *hexText == '\0') {
            return;
        }
        std::uint64_t parsed = 0;
        std::size_t digits = 0;
        for (const char* c = hexText; *c != '\0'; ++c, ++digits) {
            const int digit = hexDigit(*c);
            if (digit < 0 || digits == 16) {
                return;
            }
            parsed = parsed * 16U + static_cast<std::uint64_t>(digit);
        }
        value_ = parsed;
    }

    [[nodiscard]] constexpr bool isNull() const { return value_ == 0; }
    [[nodiscard]] constexpr std::uint64_t value() const { return value_; }

    // Writes the text form and a terminating NUL; a buffer of 17 characters always suffices.
    // Returns false (writing an empty text where it can) when the buffer is too small.
    bool getIntoAsciiBuffer(char* buffer, std::size_t bufferSize) const {
        const std::string hex = text();
        if (buffer == nullptr || bufferSize == 0) {
            return false;
        }
        if (hex.size() + 1 > bufferSize) {
            buffer[0] = '\0';
            return false;
        }
        hex.copy(buffer, hex.size());
        buffer[hex.size()] = '\0';
        return true;
    }
    [[nodiscard]] std::string text() const {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string hex;
        std::uint64_t rest = value_;
        do {
            hex.insert(hex.begin(), kDigits[rest % 16U]);
            rest /= 16U;
        } while (rest != 0);
        return hex;
    }

    constexpr auto operator<=>(const AcDbHandle&) const = default;

private:
    static constexpr int hexDigit(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    }

    std::uint64_t value_ = 0;
};
