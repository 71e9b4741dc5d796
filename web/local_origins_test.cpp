#include "web/local_origins.h"

#include <gtest/gtest.h>

namespace zenola::web {
namespace {

TEST(LocalOrigins, HostMustNameTheServerOnTheLoopback) {
    const LocalOrigins origins(8123);
    struct Case {
        const char* host;
        bool allowed;
    };
    for (const Case& c : {
             Case{"127.0.0.1:8123", true},
             Case{"localhost:8123", true},
             Case{"LocalHost:8123", true},  // host names have no case
             Case{"[::1]:8123", true},
             Case{"127.0.0.1", false},           // no port: not what a browser sends us
             Case{"127.0.0.1:8124", false},      // another port
             Case{"evil.example:8123", false},   // DNS rebinding: a foreign name on our address
             Case{"127.0.0.1:8123.evil.example", false},
             Case{"", false},
             Case{"127.0.0.1:8123 ", false},
         }) {
        EXPECT_EQ(origins.host_allowed(c.host), c.allowed) << c.host;
    }
}

TEST(LocalOrigins, OriginMustBeOneOfOursExactly) {
    const LocalOrigins origins(8123);
    struct Case {
        const char* origin;
        bool allowed;
    };
    for (const Case& c : {
             Case{"http://127.0.0.1:8123", true},
             Case{"http://localhost:8123", true},
             Case{"http://[::1]:8123", true},
             Case{"http://127.0.0.1:9000", false},  // a page on another local port
             Case{"https://127.0.0.1:8123", false},
             Case{"http://127.0.0.1:8123/", false},
             Case{"http://evil.example:8123", false},
             Case{"null", false},  // sandboxed frames and files
             Case{"", false},      // no Origin at all fails closed
         }) {
        EXPECT_EQ(origins.origin_allowed(c.origin), c.allowed) << c.origin;
    }
}

TEST(LocalOrigins, AddressToOpenIsTheNumericLoopback) {
    EXPECT_EQ(LocalOrigins(4242).address(), "http://127.0.0.1:4242/");
}

}  // namespace
}  // namespace zenola::web
