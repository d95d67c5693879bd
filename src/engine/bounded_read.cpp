/*
 * Input is read in blocks of up to 64 KiB and appended to the caller's text, with the cap tested
 * before each append.
 */
#include "engine/bounded_read.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace straddle {

bool readBounded(std::FILE* in, size_t maxBytes, std::string& text, std::string& why) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        // What `text` held beforehand counts too. With a cap of 100000, a first block of 65536
        // fits and a second of 34465 is refused, while 34464 would just fit.
        if (text.size() + n > maxBytes) {
            why = "larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        text.append(buffer, n);
    }
    if (std::ferror(in)) {
        why = "read error";
        return false;
    }
    return true;
}

bool readFileBounded(const std::string& path, size_t maxBytes, std::string& text, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        why = "a folder, not a file";
        return false;
    }
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = readBounded(in, maxBytes, text, why);
    std::fclose(in);
    return ok;
}

}  // namespace straddle
