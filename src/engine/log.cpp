#include "engine/log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/runtime.h"
#include "platform/engine.h"

namespace straddle {

namespace {
constexpr size_t kRecentLines = 4000;  // tests look back a few hundred lines at most
constexpr size_t kRecentBufferStart = 64 * 1024;  // bytes: a few thousand lines of a usual length
constexpr size_t kMaxMessage = 4096;   // bytes of a printed message; the rest is cut with a note

void appendEscaped(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789abcdef";
    out += '\\';
    out += 'x';
    out += hex[c >> 4];
    out += hex[c & 15];
}

/// Bytes of the UTF-8 character at `at` (1 for a byte that starts none), so a cut never splits one.
size_t characterLength(std::string_view text, size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t n = lead >= 0xf0 && lead < 0xf8 ? 4 : lead >= 0xe0 && lead < 0xf0 ? 3 : lead >= 0xc0 && lead < 0xe0 ? 2 : 1;
    if (at + n > text.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xc0) != 0x80) return 1;
    return n;
}
}  // namespace

std::string printableMessage(std::string_view message) {
    // Text from scene files and remote answers ends up here: a newline in it must not start what
    // looks like another line of ours, and a terminal must not act on control codes in it.
    bool plain = message.size() <= kMaxMessage &&
                 std::none_of(message.begin(), message.end(), [](char ch) {
                     auto c = static_cast<unsigned char>(ch);
                     return c < 0x20 || c == 0x7f || c == 0xc2;
                 });
    if (plain) return std::string(message);  // nearly every message
    std::string out;
    out.reserve(std::min(message.size(), kMaxMessage) + 8);
    size_t i = 0;
    while (i < message.size()) {
        auto c = static_cast<unsigned char>(message[i]);
        std::string piece;
        size_t used = 1;
        if (c == '\n') piece = "\\n";
        else if (c == '\r') piece = "\\r";
        else if (c == '\t') piece = "\\t";
        else if (c < 0x20 || c == 0x7f) appendEscaped(piece, c);
        else if (c == 0xc2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(message[i + 1]) <= 0x9f) {
            // The C1 controls (U+0080..U+009F) in UTF-8.
            appendEscaped(piece, c);
            appendEscaped(piece, static_cast<unsigned char>(message[i + 1]));
            used = 2;
        } else {
            used = characterLength(message, i);
            piece.assign(message.substr(i, used));
        }
        if (out.size() + piece.size() > kMaxMessage) break;
        out += piece;
        i += used;
    }
    if (i < message.size()) out += " [message cut from " + std::to_string(message.size()) + " bytes]";
    return out;
}

LogSink& LogSink::get() {
    static LogSink sink;
    return sink;
}

void LogSink::write(char level, std::string_view raw) {
    std::string printed = printableMessage(raw);
    std::string_view message = printed;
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
        if (std::fflush(file_) != 0 || std::ferror(file_)) fileWriteFailed(errno);
    }
    seen_.insert(printed);
    // expect-log and tests may name the text as the game gave it, control characters and all.
    if (raw.size() <= kMaxMessage && raw != message) seen_.insert(std::string(raw));
    keepRecent(level, message);
    if (level == 'E') ++errors_;
}

void LogSink::keepRecent(char level, std::string_view message) {
    if (recentText_.capacity() == 0) recentText_.reserve(kRecentBufferStart);
    if (recentCount_ >= kRecentLines) {
        // The older half goes; the buffer keeps its size, so it is allocated again only when
        // the lines kept grow longer than they ever were.
        size_t cut = 0;
        for (size_t k = 0; k < kRecentLines / 2; ++k) cut = recentText_.find('\n', cut) + 1;
        recentText_.erase(0, cut);
        recentCount_ -= kRecentLines / 2;
    }
    recentText_ += level;
    recentText_ += ' ';
    recentText_ += message;
    recentText_ += '\n';
    ++recentCount_;
}

std::vector<std::string> LogSink::recent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(recentCount_);
    for (size_t at = 0; at < recentText_.size();) {
        size_t end = recentText_.find('\n', at);
        lines.emplace_back(recentText_, at, end - at);
        at = end + 1;
    }
    return lines;
}

bool LogSink::openFile(const std::string& path) {
    closeFile();
    file_ = std::fopen(path.c_str(), "a");
    filePath_ = path;
    fileFailed_ = false;
    return file_ != nullptr;
}

void LogSink::fileWriteFailed(int error) {
    // Said where it can still be seen; a log that stops half-way must not pass for a whole one.
    std::fprintf(stderr, "straddle: cannot write the log file %s (%s); the log goes on on standard output only\n",
                 filePath_.c_str(), std::strerror(error));
    std::fclose(file_);
    file_ = nullptr;
    fileFailed_ = true;
}

bool LogSink::closeFile() {
    if (file_ && std::fclose(file_) != 0 && !fileFailed_) {
        std::fprintf(stderr, "straddle: cannot write the log file %s (%s)\n", filePath_.c_str(), std::strerror(errno));
        fileFailed_ = true;
    }
    file_ = nullptr;
    return !fileFailed_;
}

void LogSink::forget() {
    seen_.clear();
    recentText_.clear();
    recentCount_ = 0;
    errors_ = 0;
}

namespace Log {
void info(std::string_view message) { LogSink::get().write('I', message); }
void error(std::string_view message) { LogSink::get().write('E', message); }
}  // namespace Log

}  // namespace straddle
