// --help names the page that documents the service files, and that page exists.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace straddle {
namespace {

TEST(Help, PointsToThePageOnTheServiceFiles) {
    std::string out;
    FILE* p = ::popen((std::string("'") + STRADDLE_BINARY + "' --help").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_NE(out.find("docs/services.md"), std::string::npos) << out;
    auto page = std::filesystem::path(STRADDLE_SOURCE_ASSETS).parent_path() / "docs" / "services.md";
    EXPECT_TRUE(std::filesystem::exists(page)) << page;
}

}  // namespace
}  // namespace straddle
