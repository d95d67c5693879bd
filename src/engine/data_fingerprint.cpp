/*
 * Walks the folder tree and joins one "path:size:time;" entry per regular file into a string meant
 * only for comparison.
 */
#include "engine/data_fingerprint.h"

#include <filesystem>

namespace straddle {

namespace fs = std::filesystem;

std::string dataFingerprint(const std::string& dir) {
    std::string print;
    std::error_code ec;
    // Stepping with increment(ec) ends the walk on an error instead of throwing; a missing folder
    // gives an empty string.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto time = static_cast<long long>(fs::last_write_time(it->path(), ec).time_since_epoch().count());
        print += it->path().string() + ':' + std::to_string(static_cast<unsigned long long>(it->file_size(ec))) +
                 ':' + std::to_string(time) + ';';
    }
    return print;
}

}  // namespace straddle
