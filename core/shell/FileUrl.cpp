/*
 * Builds a file URL from a Windows path byte by byte, so each byte of a UTF-8 character is escaped
 * separately.
 */
#include "core/shell/FileUrl.h"

namespace quillet {

std::string windowsFileUrl(std::string_view path) {
    std::string url = "file://";
    // A share's server becomes the URL's host; a drive path has an empty host, hence the third
    // slash.
    if (path.starts_with("\\\\")) {
        path.remove_prefix(2);
    } else {
        url += '/';
    }
    constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == ':' || byte == '/';
        if (byte == '\\') {
            url += '/';
        } else if (plain) {
            url += c;
        } else {
            url += '%';
            // High half first: "#" is 0x23 and gives "%23".
            url += hex[byte >> 4];
            url += hex[byte & 0x0F];
        }
    }
    return url;
}

} // namespace quillet
