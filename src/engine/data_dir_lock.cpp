#include "engine/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace straddle {

DataDirLock::DataDirLock(const std::string& dataDir) {
#ifndef __EMSCRIPTEN__  // a page has its data to itself
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    std::string path = (std::filesystem::path(dataDir) / "instance.lock").string();
    // Never through a link planted there: the file is only ever ours, and empty.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    takenByAnother_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
#endif
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

}  // namespace straddle
