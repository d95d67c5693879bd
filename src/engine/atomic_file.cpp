/*
 * Both functions here report failure by returning false with a message in `why`, and neither
 * throws for a file system error it can report. Writing goes through a second file named after the
 * target, and the rename comes only after every earlier step has succeeded. Reading gathers the
 * bytes separately, so the caller's text changes only on success.
 */
#include "engine/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace straddle {

namespace fs = std::filesystem;

bool writeFileAtomically(const std::string& path, const std::string& text, std::string& why) {
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) { why = target.parent_path().string() + ": " + ec.message(); return false; }
    // Being in the same folder keeps the rename within one file system. A leftover from an earlier
    // run is simply truncated by "wb".
    std::string temporary = path + ".new";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) { why = temporary + ": " + std::strerror(errno); return false; }
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The call stands before `&& written` so that it runs even after a failed write; likewise the
    // close below.
    written = std::fflush(out) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (!written) {
        why = temporary + ": cannot write (" + std::strerror(errno) + ")";
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) { why = path + ": " + ec.message(); fs::remove(temporary, ec); return false; }
    return true;
}

bool readWholeFile(const std::string& path, std::string& text, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) { why = path + ": a folder, not a file"; return false; }
    std::ifstream in(path, std::ios::binary);
    if (!in) { why = path + ": " + std::strerror(errno); return false; }
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) { why = path + ": read error"; return false; }
    text = all.str();
    return true;
}

}  // namespace straddle
