/*
 * Makes random secrets as hexadecimal text from the kernel's random source, and compares texts
 * without stopping at the first difference.
 */
#include "web/session_token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <system_error>
#include <vector>

namespace fennimar {

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    std::size_t filled = 0;
    while (filled < random.size()) {
        // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop
        // asks for the rest until the buffer is full.
        const ssize_t got = getrandom(random.data() + filled, random.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string token;
    token.reserve(2 * random.size());
    for (const unsigned char byte : random) {
        // High half first: the byte 0x3f becomes "3f".
        token += kDigits[byte >> 4U];
        token += kDigits[byte & 0x0FU];
    }
    return token;
}

std::string makeSessionToken() {
    return randomHex(32);
}

bool sameSecret(std::string_view a, std::string_view b) {
    // Unequal lengths set a bit that no later step clears, as |= only adds bits.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const std::size_t length = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < length; ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace fennimar
