#include "config/setup_hints.h"

#include <gtest/gtest.h>

namespace listora {
namespace {

// Only a scheme before "://" at the very start counts: a host with a port or a path that holds
// "://" further on is a WebBase as meant.
TEST(SetupHintsTest, SchemeOfWebBase) {
  const struct {
    std::string_view web_base;
    std::optional<std::string_view> scheme;
  } cases[] = {
      {"http://files.example/files", "http://"}, {"HTTPS://files.example", "HTTPS://"},
      {"svn+ssh://host", "svn+ssh://"},          {"files.example/files", std::nullopt},
      {"127.0.0.1:8000", std::nullopt},          {"files.example/go?to=http://x", std::nullopt},
      {"://files.example", std::nullopt},        {"8http://files.example", std::nullopt},
      {" http://files.example", std::nullopt},   {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SchemeOfWebBase(c.web_base), c.scheme) << c.web_base;
}

}  // namespace
}  // namespace listora
