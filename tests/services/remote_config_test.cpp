// The remote-configuration client against files and a loopback HTTP server: every broken
// answer ends as Cached or Default with an error line, and the frame loop never waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "platform/remote_config.h"
#include "services/loopback_server.h"
#include "services/services.h"
#include "support/runtime_fixture.h"

// POSIX leaves this declaration to the program; posix_spawnp below hands it on, so the openssl
// child runs with this process's environment.
extern char** environ;

namespace straddle {
namespace {

using RemoteConfig::Origin;
namespace AppConfig = RemoteConfig::AppConfig;

// Runs the client through real frames of the test runtime. The subscription made in SetUp gathers
// the origin of each answer in answers_, whichever services delivered it. Services can be replaced
// in mid-test while the data directory stays, which is how a test plays a second launch that finds
// the first one's cache.
class RemoteConfigTest : public testing::RuntimeTest {
protected:
    void SetUp() override {
        RemoteConfig::declare("AdsOnSetting", RemoteConfig::ValueType::Bool);
        subscription_ = RemoteConfig::subscribeFetchCompleted([this](const RemoteConfig::FetchResponse& r) {
            answers_.push_back(r.origin);
        });
    }
    // The services go first, while the callback and the answers_ it writes to still exist; the
    // callback holds a plain pointer to this fixture.
    void TearDown() override {
        services_.reset();
        RemoteConfig::unsubscribeFetchCompleted(subscription_);
    }
    // The cache lies in here. It outlives a change of services within a test, so a test that needs
    // a start without a cache removes the directory.
    std::string dataDir() const { return (temp_.path() / "data").string(); }

    /// Starts the services on a source and fetches; returns once the answer is delivered.
    Origin fetchFrom(const std::string& source) {
        // Emptied so that the wait below ends on this fetch's answer and not on an earlier one.
        answers_.clear();
        services_.reset();
        // The last number is the largest answer accepted, 65536 bytes, the figure the "/huge" case
        // expects in its error line.
        services_.emplace(rt_, ServiceOptions{source, "", dataDir(), RemoteTimeouts{1, 2, 1, 64 * 1024}});
        RemoteConfig::fetch({}, {});
        // Answers are delivered while frames run, so the loop has to step frames as well as sleep.
        // With 10000 rounds of at least 1 ms it gives up after ten seconds or more instead of
        // hanging.
        for (int i = 0; i < 10000 && answers_.empty(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(answers_.size(), 1u);
        // With no answer the expectation above has already failed; Default is returned because
        // back() on an empty vector is undefined.
        return answers_.empty() ? Origin::Default : answers_.back();
    }
    // Searches the lines the log still holds, so a test that fetches more than once calls forget()
    // first, or an earlier failure could satisfy the search. Calling rfind with position 0 tests
    // for a prefix.
    static bool errorLineContains(const std::string& part) {
        for (auto& line : LogSink::get().recent())
            if (line.rfind("E remote-config: fetch failed: ", 0) == 0 && line.find(part) != std::string::npos) return true;
        return false;
    }

    // Optional, so that a test decides when services start and can also run with none.
    std::optional<Services> services_;
    std::vector<Origin> answers_;
    int subscription_ = 0;
};

TEST_F(RemoteConfigTest, AGoodHttpAnswerIsRemoteWithTypedValues) {
    testing::LoopbackServer server;
    EXPECT_EQ(fetchFrom(server.url("/good")), Origin::Remote);
    EXPECT_TRUE(AppConfig::getBool("AdsOnSetting"));
    EXPECT_EQ(AppConfig::getString("BannerId"), "b-1");
    EXPECT_EQ(AppConfig::getInt("Level"), 3);
    EXPECT_FLOAT_EQ(AppConfig::getFloat("Speed"), 1.5f);
    EXPECT_EQ(AppConfig::getInt("BannerId", 7), 7);  // another type reads as the default
    EXPECT_EQ(AppConfig::getString("Missing", "d"), "d");
    EXPECT_EQ(LogSink::get().errorCount(), 0);
}

// None of these answers is fit to be cached and no good one came before, so each case must end as
// Default and not as Cached.
TEST_F(RemoteConfigTest, BrokenHttpAnswersAreFailedFetchesWithAReason) {
    testing::LoopbackServer server;
    struct Case {
        const char* path;
        const char* reason;
    };
    // "imeout" matches the word with either a capital or a small t.
    for (const Case& c : {Case{"/500", "HTTP status 500"}, Case{"/malformed", "not valid JSON"},
                          Case{"/array", "not a JSON object"},
                          Case{"/huge", "larger than 65536 bytes"}, Case{"/slow", "imeout"}}) {
        LogSink::get().forget();
        EXPECT_EQ(fetchFrom(server.url(c.path)), Origin::Default) << c.path;
        EXPECT_TRUE(errorLineContains(c.reason)) << c.path;
        EXPECT_FALSE(AppConfig::has("AdsOnSetting")) << c.path;
    }
}

TEST_F(RemoteConfigTest, InFreePlayASlowAnswerNeverHoldsUpTheFrameLoop) {
    // The scripted-run test below depends on fixed timing, which ties an answer to a set frame
    // after its request; here it has to be off.
    rt_.answers().setFixedTiming(false);
    testing::LoopbackServer server;
    services_.emplace(rt_, ServiceOptions{server.url("/slow"), "", dataDir(), RemoteTimeouts{1, 2, 1, 64 * 1024}});
    RemoteConfig::fetch({}, {});
    long long before = Time::frame();
    frames(30);  // half a second of frames while the server stalls
    EXPECT_EQ(Time::frame(), before + 30);
    EXPECT_TRUE(answers_.empty());
    // Proves that the fetch was still under way during the 30 frames; had it already ended, the
    // frame count would show nothing about waiting.
    EXPECT_TRUE(services_->remoteConfig().fetching());
}

// The four sources become ready at very different moments, yet each answer must arrive exactly
// kFixedDelayFrames after its request, and must do so again in the second round.
TEST_F(RemoteConfigTest, InAScriptedRunEveryAnswerArrivesOnTheSameFrameAfterItsRequest) {
    testing::LoopbackServer server;
    std::string good = temp_.file("good.json", R"({"AdsOnSetting": true})");
    struct Case {
        std::string source;
        Origin origin;
    };
    const Case cases[] = {
        {good, Origin::Remote},                                    // ready at once
        {"", Origin::Default},                                     // no source at all
        {server.url("/late"), Origin::Remote},                     // ready only after 300 ms
        {(temp_.path() / "none.json").string(), Origin::Default},  // a failed fetch
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.source);
            // Without this the good answer of the first case would stay cached, and the cases that
            // expect Default would come back as Cached.
            std::filesystem::remove_all(dataDir());
            answers_.clear();
            services_.reset();
            services_.emplace(rt_, ServiceOptions{c.source, "", dataDir(), RemoteTimeouts{1, 2, 1, 64 * 1024}});
            // One frame in the first round and two in the second, so the arrival is shown to
            // depend on the frame of the request and not on the time since the services started.
            frames(1 + round);
            long long asked = Time::frame();
            RemoteConfig::fetch({}, {});
            std::vector<long long> arrivals;
            // Subscribing after the request loses nothing, since the answer is due only some
            // frames later.
            int subscription = RemoteConfig::subscribeFetchCompleted(
                [&](const RemoteConfig::FetchResponse&) { arrivals.push_back(Time::frame()); });
            // The ten frames beyond the due one would reveal a late answer or a second delivery;
            // the comparison below accepts exactly one arrival.
            frames(AnswerGate::kFixedDelayFrames + 10);
            RemoteConfig::unsubscribeFetchCompleted(subscription);
            EXPECT_EQ(arrivals, std::vector<long long>{asked + AnswerGate::kFixedDelayFrames});
            ASSERT_EQ(answers_.size(), 1u);
            EXPECT_EQ(answers_[0], c.origin);
        }
}

// The three fetches share one data directory, so the later two find what the first one stored. The
// values are read after the failures to show that they come from that stored answer.
TEST_F(RemoteConfigTest, AFailedFetchFallsBackToTheLastGoodAnswer) {
    testing::LoopbackServer server;
    ASSERT_EQ(fetchFrom(server.url("/good")), Origin::Remote);
    EXPECT_EQ(fetchFrom(server.url("/500")), Origin::Cached);
    EXPECT_TRUE(AppConfig::getBool("AdsOnSetting"));
    EXPECT_EQ(fetchFrom(server.url("/malformed")), Origin::Cached);  // the bad answer did not replace it
    EXPECT_EQ(AppConfig::getString("BannerId"), "b-1");
}

TEST_F(RemoteConfigTest, AKeyOfTheWrongTypeReadsAsAbsentAndTheRestOfTheAnswerIsUsed) {
    // These add to the "AdsOnSetting" declared in SetUp. A declared type is what makes the values
    // in "/mixed" wrong: an undeclared key may hold any boolean, number or text.
    RemoteConfig::declare("BannerId", RemoteConfig::ValueType::String);
    RemoteConfig::declare("EnableDelayForLevelSelectionLoadingPanel", RemoteConfig::ValueType::Int);
    testing::LoopbackServer server;
    struct Case {
        const char* path;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"/wrongtype", {"remote-config: \"AdsOnSetting\" is not a boolean; read as absent (its default)"}},
        {"/nested", {"remote-config: \"AdsOnSetting\" is not a boolean, number or text; read as absent (its default)"}},
        {"/mixed", {"remote-config: \"BannerId\" is not a text; read as absent (its default)",
                    "remote-config: \"EnableDelayForLevelSelectionLoadingPanel\" is not a whole number; read as absent"
                    " (its default)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts without a cache, so a value found afterwards comes from this answer.
        std::filesystem::remove_all(dataDir());
        LogSink::get().forget();
        EXPECT_EQ(fetchFrom(server.url(c.path)), Origin::Remote);
        std::vector<std::string> errors;
        // Gathers every error line without its "E " mark, so the comparison demands exactly the
        // listed complaints in that order.
        for (auto& line : LogSink::get().recent())
            if (line.rfind("E ", 0) == 0) errors.push_back(line.substr(2));
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(AppConfig::getString("MoreApps"), "https://example.org/more");  // the rest is used
        // "/mixed" sends a proper boolean for this key and spoils two others; the checks after the
        // loop cover it.
        if (std::string(c.path) != "/mixed") {
            EXPECT_FALSE(AppConfig::has("AdsOnSetting"));
        }
    }
    // From here on the state is the one left by "/mixed", the last case: its good boolean is
    // readable, and the two refused keys give the default passed in the call.
    EXPECT_TRUE(AppConfig::getBool("AdsOnSetting"));
    EXPECT_EQ(AppConfig::getString("BannerId", "default"), "default");
    EXPECT_EQ(AppConfig::getInt("EnableDelayForLevelSelectionLoadingPanel", 4), 4);
    // What was cached is the answer as used: the next launch reads the same, with no complaint.
    LogSink::get().forget();
    // The data directory was not removed after "/mixed", so the failed fetch falls back to that
    // answer.
    EXPECT_EQ(fetchFrom(server.url("/500")), Origin::Cached);
    EXPECT_TRUE(AppConfig::getBool("AdsOnSetting"));
    EXPECT_EQ(AppConfig::getString("MoreApps"), "https://example.org/more");
    EXPECT_FALSE(AppConfig::has("BannerId"));
    EXPECT_EQ(LogSink::get().errorCount(), 1);  // the failed fetch itself
}

TEST_F(RemoteConfigTest, FilesAndOtherSources) {
    // An empty source also yields Default but without an error line: having nothing to fetch from
    // does not count as a failed fetch.
    struct Case {
        std::string source;
        Origin origin;
        const char* reason;  // null: no error line
    };
    std::string good = temp_.file("good.json", R"({"AdsOnSetting": false, "MoreApps": "https://example.org"})");
    for (const Case& c : {Case{good, Origin::Remote, nullptr}, Case{"file://" + good, Origin::Remote, nullptr},
                          Case{"", Origin::Default, nullptr},
                          Case{(temp_.path() / "none.json").string(), Origin::Default, "cannot read"},
                          Case{"ftp://127.0.0.1/x.json", Origin::Default, "unsupported address"}}) {
        // Needed for the later cases: with the good file's answer still cached they would end as
        // Cached.
        std::filesystem::remove_all(dataDir());
        LogSink::get().forget();
        EXPECT_EQ(fetchFrom(c.source), c.origin) << c.source;
        // The else below belongs to this if, because the gtest macro is a complete statement with
        // its own else.
        if (c.reason) EXPECT_TRUE(errorLineContains(c.reason)) << c.source;
        else EXPECT_EQ(LogSink::get().errorCount(), 0) << c.source;
    }
}

TEST_F(RemoteConfigTest, ADamagedCacheCountsAsNone) {
    // Written before any services exist, so they meet the damaged file as a launch would. The
    // source fails as well, which forces the fallback onto this cache.
    temp_.file("data/remote-config.json", "{ not json");
    EXPECT_EQ(fetchFrom((temp_.path() / "none.json").string()), Origin::Default);
    // The helper looks only at "fetch failed" lines, so the complaint about the cache has to be
    // part of that same line.
    EXPECT_TRUE(errorLineContains("cache unusable"));
}

// No services are ever created here, so nothing can take up the request; the call must still
// return and frames must go on.
TEST_F(RemoteConfigTest, WithoutServicesAFetchNeverAnswers) {
    RemoteConfig::fetch({}, {});
    frames(5);
    EXPECT_TRUE(answers_.empty());
}

// Tells whether something accepts connections on this loopback port, by connecting and hanging up
// at once. If no socket can be had, connect fails on the bad descriptor and the result is false.
bool listening(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

/// A self-signed certificate is refused: TLS verification is on.
TEST_F(RemoteConfigTest, ASelfSignedHttpsServerIsRefused) {
    if (std::system("command -v openssl > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
    // The certificate names the very address that is fetched but is signed with its own key, so no
    // authority vouches for it.
    std::string key = (temp_.path() / "key.pem").string(), cert = (temp_.path() / "cert.pem").string();
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + key +
                       " -out " + cert + " > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "cannot make a certificate";
    int port;
    {  // a free port on loopback
        // The probe exists just to learn a port number from its URL. It is gone at the end of the
        // block, before openssl is told to listen on the same port.
        testing::LoopbackServer probe;
        port = std::stoi(probe.url("").substr(std::string("http://127.0.0.1:").size()));
    }
    std::string portText = std::to_string(port);
    std::vector<std::string> args = {"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + portText,
                                     "-cert", cert, "-key", key, "-www"};
    // The pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's output and errors to /dev/null, so its chatter does not mix with the
    // test's.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawnp returns the error number itself, so rc is compared with 0 and errno plays no
    // part.
    int rc = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) GTEST_SKIP() << "cannot start openssl s_server";
    // Until it listens (a busy machine may take seconds to start it), so that the refusal seen
    // is the certificate's and not a connection that came too early.
    for (int i = 0; i < 200 && !listening(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The result is kept and judged only after the child has been stopped and reaped, so a failed
    // expectation leaves no server running.
    Origin origin = fetchFrom("https://127.0.0.1:" + portText + "/");
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(origin, Origin::Default);
    // Either word will do, as the exact wording of the refusal is not fixed here; a plain
    // connection failure with neither word would not pass.
    bool certificateComplaint = errorLineContains("certificate") || errorLineContains("SSL");
    EXPECT_TRUE(certificateComplaint);
}

// ---- the cache ----

std::string fileText(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are on disk for exact comparison. A file that cannot be
    // opened reads as an empty text.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// What lies in the data dir besides the cache: a temporary file left behind would show here.
std::vector<std::string> othersBesideTheCache(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename() != "remote-config.json") names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted before callers compare them with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RemoteConfigTest, TheCacheHoldsTheAnswerAsItCameSoItPassesTheSameChecks) {
    // 60 KiB as sent; written back from the parsed values every 1e5 would grow to 100000.0,
    // past the 64 KiB an answer (and so the cache) may have.
    std::string answer = "{\"AdsOnSetting\": true";
    // Stops at the first length of 61440 or more, overshooting by less than one entry, so the
    // answer itself stays within the 65536 bytes allowed.
    for (int k = 0; answer.size() < 60 * 1024; ++k) answer += ",\n  \"k" + std::to_string(k) + "\": 1e5";
    answer += "}";
    std::string source = temp_.file("answer.json", answer);
    ASSERT_EQ(fetchFrom(source), Origin::Remote);
    EXPECT_EQ(fileText(dataDir() + "/remote-config.json"), answer);
    LogSink::get().forget();
    // The missing file forces a read of the cache, which has to get through the size check that a
    // reformatted copy could fail.
    EXPECT_EQ(fetchFrom((temp_.path() / "gone.json").string()), Origin::Cached);
    EXPECT_FALSE(errorLineContains("cache unusable"));
    EXPECT_TRUE(AppConfig::getBool("AdsOnSetting"));
    EXPECT_FLOAT_EQ(AppConfig::getFloat("k0"), 1e5f);
}

TEST_F(RemoteConfigTest, ALinkPlantedBesideTheCacheIsNeverWrittenThrough) {
    std::string victim = temp_.file("victim.txt", "the user's own file\n");
    std::filesystem::create_directories(dataDir());
    // One is a plain temporary name, the other a mkstemp-style pattern taken literally. A writer
    // that opened either by name would follow the link and overwrite the victim.
    for (const char* name : {"remote-config.json.tmp", "remote-config.json.XXXXXX"})
        std::filesystem::create_symlink(victim, dataDir() + "/" + name);
    std::string answer = R"({"AdsOnSetting": true, "MoreApps": "https://example.org/more"})";
    ASSERT_EQ(fetchFrom(temp_.file("answer.json", answer)), Origin::Remote);
    EXPECT_EQ(fileText(victim), "the user's own file\n");
    EXPECT_EQ(fileText(dataDir() + "/remote-config.json"), answer);
    // The cache must be a file of its own, not one of the links moved into its place.
    EXPECT_FALSE(std::filesystem::is_symlink(dataDir() + "/remote-config.json"));
    // Both links are still there and no other leftover is. Capital X sorts before the small t.
    EXPECT_EQ(othersBesideTheCache(dataDir()),
              (std::vector<std::string>{"remote-config.json.XXXXXX", "remote-config.json.tmp"}));
}

/// Files this process writes may grow to `bytes` and no further: a disk that is full for it.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default this signal ends the process, which would take the whole test run down with
        // it.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        // Starts from the saved limits so that only the soft one changes. The hard limit stays,
        // which lets the destructor raise the soft one again without special rights.
        rlimit small = saved_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit is lifted before the signal handling returns; in the opposite order a write in
    // between could end the process.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(RemoteConfigTest, AFullDiskKeepsTheLastGoodCacheWhole) {
    std::string good = R"({"AdsOnSetting": true, "BannerId": "b-good"})";
    ASSERT_EQ(fetchFrom(temp_.file("good.json", good)), Origin::Remote);
    std::string fresh = R"({"AdsOnSetting": false, "BannerId": "b-fresh", "MoreApps": "https://example.org/more"})";
    // Written before the limit applies, since it is itself longer than 16 bytes and the limit
    // holds for every file this process writes.
    std::string freshFile = temp_.file("fresh.json", fresh);
    LogSink::get().forget();
    {
        // Sixteen bytes are too few for the new answer, so storing it must fail partway. Reading
        // the source is not affected, and the block ends the limit before the checks.
        FullDisk full(16);
        EXPECT_EQ(fetchFrom(freshFile), Origin::Remote);  // used all the same
    }
    // Read from the answer in use, since the file still holds the older one.
    EXPECT_EQ(AppConfig::getString("BannerId"), "b-fresh");
    bool said = false;
    for (auto& line : LogSink::get().recent())
        said = said || line.rfind("E remote-config: the answer is used but not kept: cannot write ", 0) == 0;
    EXPECT_TRUE(said);
    // The old text must be there complete, neither cut short nor partly overwritten, and the
    // failed attempt must leave no temporary file beside it.
    EXPECT_EQ(fileText(dataDir() + "/remote-config.json"), good);
    EXPECT_EQ(othersBesideTheCache(dataDir()), std::vector<std::string>{});
    // The next launch without a source gets "b-good": the newer answer was used for one run but
    // never stored.
    EXPECT_EQ(fetchFrom((temp_.path() / "gone.json").string()), Origin::Cached);
    EXPECT_EQ(AppConfig::getString("BannerId"), "b-good");
}

}  // namespace
}  // namespace straddle
