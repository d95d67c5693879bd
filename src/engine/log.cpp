#include "engine/log.h"

#include "engine/runtime.h"
#include "platform/engine.h"

namespace straddle {

namespace {
constexpr size_t kRecentLines = 4000;  // tests look back a few hundred lines at most
}

LogSink& LogSink::get() {
    static LogSink sink;
    return sink;
}

void LogSink::write(char level, std::string_view message) {
    Runtime* rt = Runtime::current();
    long long frame = rt ? rt->frameNumber() : 0;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%c %06lld ", level, frame);
    std::lock_guard<std::mutex> lock(mutex_);
    if (echo_) {
        std::fputs(prefix, stdout);
        std::fwrite(message.data(), 1, message.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (file_) {
        std::fputs(prefix, file_);
        std::fwrite(message.data(), 1, message.size(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    seen_.insert(std::string(message));
    if (recent_.size() >= kRecentLines) recent_.erase(recent_.begin(), recent_.begin() + kRecentLines / 2);
    recent_.push_back(std::string(1, level) + " " + std::string(message));
    if (level == 'E') ++errors_;
}

bool LogSink::openFile(const std::string& path) {
    closeFile();
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void LogSink::closeFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void LogSink::forget() {
    seen_.clear();
    recent_.clear();
    errors_ = 0;
}

namespace Log {
void info(std::string_view message) { LogSink::get().write('I', message); }
void error(std::string_view message) { LogSink::get().write('E', message); }
}  // namespace Log

}  // namespace straddle
