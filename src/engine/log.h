#pragma once
// The log: "I 000123 message" / "E 000123 message" to stdout and, when set, a file. It also
// remembers which messages appeared (as printed), for the automation script's expect-log and
// for tests.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace straddle {

/// A message as the log prints it: control characters escaped (\\n \\r \\t \\xHH) so that one
/// message is one line, and cut after 4 KiB with a note of its length.
std::string printableMessage(std::string_view message);

class LogSink {
public:
    static LogSink& get();

    void write(char level, std::string_view message);
    /// Opens (appends to) a copy of the log; false if it cannot be opened. A copy that cannot be
    /// written later (a full disk) is said once on stderr and dropped; the log goes on on stdout.
    bool openFile(const std::string& path);
    /// Closes the copy; false when it, or any line of it, could not be written.
    bool closeFile();
    /// True once a line could not be written to the copy.
    bool fileFailed() const { return fileFailed_; }
    void setEcho(bool toStdout) { echo_ = toStdout; }

    bool seen(std::string_view message) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_.count(std::string(message)) != 0;
    }
    /// A copy of the most recent lines (level char + message), oldest first; bounded.
    std::vector<std::string> recent() const;
    int errorCount() const { return errors_; }
    void forget();

private:
    void keepRecent(char level, std::string_view message);

    mutable std::mutex mutex_;  ///< the analytics completion may log from its own thread
    void fileWriteFailed(int error);

    std::FILE* file_ = nullptr;
    std::string filePath_;
    bool fileFailed_ = false;
    bool echo_ = true;
    std::unordered_set<std::string> seen_;
    // The recent lines live through every scene load: kept in one buffer, each ended by '\n' (a
    // message never holds one), they do not scatter over the pages a scene frees, which the
    // allocator could then never give back, as a string a line did.
    std::string recentText_;
    size_t recentCount_ = 0;
    int errors_ = 0;
};

}  // namespace straddle
