#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "platform/ServiceAddresses.h"

namespace glyphwell::app {
namespace {

TEST(CommandLine, SeparatesCommonOptionsFromTheRest) {
    CommonOptions options =
        ParseCommonOptions({"--home", "/tmp/h", "fonts", "--site=http://x:1/", "--order", "time"});
    EXPECT_TRUE(options.error.empty());
    EXPECT_EQ(options.home, std::filesystem::path("/tmp/h"));
    EXPECT_EQ(options.addresses.at("site"), "http://x:1/");
    EXPECT_EQ(options.rest, (std::vector<std::string>{"fonts", "--order", "time"}));
    EXPECT_FALSE(ParseCommonOptions({"--home"}).error.empty());
}

TEST(CommandLine, AddressesComeFromOptionThenEnvironmentThenDefault) {
    auto environment = [](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "GLYPHWELL_SITE") {
            return "http://env-site";
        }
        if (std::string_view(name) == "GLYPHWELL_WEB_SEARCH") {
            return "http://search/?q=";
        }
        return std::nullopt;
    };
    auto none = [](const char*) -> std::optional<std::string> { return std::nullopt; };

    platform::ServiceAddresses fromOption =
        platform::ResolveServiceAddresses({{"site", "http://opt-site/"}}, environment);
    EXPECT_EQ(fromOption.site, "http://opt-site");
    EXPECT_EQ(fromOption.webSearch, "http://search/?q=");
    EXPECT_EQ(fromOption.fontRecognition, "http://opt-site/recognize.html");

    EXPECT_EQ(platform::ResolveServiceAddresses({}, environment).site, "http://env-site");
    platform::ServiceAddresses defaults = platform::ResolveServiceAddresses({}, none);
    EXPECT_EQ(defaults.site, platform::kDefaultSite);
    EXPECT_EQ(defaults.imageSearch, std::string(platform::kDefaultSite) + "/search/images?q=");
}

TEST(CommandLine, TheSitesHostNameHasNoSchemeUserPortOrPath) {
    const struct {
        const char* site;
        const char* host;
    } cases[] = {
        {"http://127.0.0.1:8426", "127.0.0.1"},
        {"https://www.example.com/path?q=1", "www.example.com"},
        {"http://user:secret@fonts.example:81#top", "fonts.example"},
        {"http://[::1]:8426/", "[::1]"},
        {"fonts.example", "fonts.example"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::SiteHostName(c.site), c.host) << c.site;
    }
}

}  // namespace
}  // namespace glyphwell::app
