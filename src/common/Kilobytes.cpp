/*
 * Converts byte counts to kilobytes held as whole hundredths, then prints them without trailing
 * zeros.
 */
#include "Kilobytes.h"

namespace brisklet {

std::int64_t kilobyteHundredths(std::int64_t bytes) {
    // bytes * 100 / 1024 = bytes * 25 / 256, split so that no product overflows.
    const std::int64_t whole = bytes / 256 * 25;
    const std::int64_t part = bytes % 256 * 25;
    std::int64_t hundredths = whole + part / 256;
    const std::int64_t remainder = part % 256;
    // Rounds half to even. For 1000 bytes, hundredths is 97 with remainder 168, which is over half
    // of 256, so it becomes 98 and prints as "0.98".
    if (remainder > 128 || (remainder == 128 && hundredths % 2 != 0))
        ++hundredths;
    return hundredths;
}

std::string formatKilobytes(std::optional<std::int64_t> bytes) {
    if (!bytes || *bytes < 0)
        return "unknown";
    const std::int64_t hundredths = kilobyteHundredths(*bytes);
    std::string text = std::to_string(hundredths / 100);
    if (const std::int64_t fraction = hundredths % 100; fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        // The second digit is dropped when it is zero: 150 hundredths prints "1.5".
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

} // namespace brisklet
