/*
 * The temporary file passes through create, write, sync, close and rename, and the first failure
 * among them supplies the message.
 */
#include "engine/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace straddle {

namespace {

// A write may take only part of the bytes, so the rest is offered again; an interrupted call is
// repeated.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes, std::string& why) {
    std::string temp = path + ".XXXXXX";
    // Fills in the X's in place, so `temp` then holds the real name.
    int fd = ::mkstemp(temp.data());  // O_CREAT | O_EXCL: a fresh file, never an existing one
    if (fd < 0) {
        why = "cannot create a file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (ok) error = errno;
    why = "cannot write " + path + ": " + std::strerror(error);
    ::unlink(temp.c_str());
    return false;
}

}  // namespace straddle
