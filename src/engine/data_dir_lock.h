#pragma once
// One game per data dir: a game holds an advisory lock on DIR/instance.lock from start to exit
// (the system lets go of it however the process ends). A second game started on the same dir
// finds it taken and plays without saving, so that neither writes old values over the other's.

#include <string>

namespace straddle {

class DataDirLock {
public:
    /// Takes the lock of `dataDir` (creating the dir and the lock file if need be).
    explicit DataDirLock(const std::string& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    /// True when another running game holds the lock. False when this one holds it, and when
    /// there is no lock to take (no dir, a read-only one): the store says what it finds then.
    bool takenByAnother() const { return takenByAnother_; }

private:
    int fd_ = -1;
    bool takenByAnother_ = false;
};

}  // namespace straddle
