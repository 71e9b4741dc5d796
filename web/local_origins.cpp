/*
 * Builds three host:port names once from the port, then compares header values with them as whole
 * strings, so a longer name that merely starts with one fails. Hosts are compared without case,
 * origins exactly. The names stay as the constructor set them.
 */
#include "web/local_origins.h"

#include <algorithm>
#include <cctype>

namespace zenola::web {
namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // std::equal reads as many characters of `b` as `a` has, so the sizes must be compared first.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

constexpr std::string_view scheme = "http://";

}  // namespace

LocalOrigins::LocalOrigins(std::uint16_t port) {
    const std::string suffix = ":" + std::to_string(port);
    hosts_ = {"127.0.0.1" + suffix, "localhost" + suffix, "[::1]" + suffix};
}

bool LocalOrigins::host_allowed(std::string_view host) const {
    return std::any_of(hosts_.begin(), hosts_.end(), [&](const std::string& h) { return equal_ignoring_case(h, host); });
}

bool LocalOrigins::origin_allowed(std::string_view origin) const {
    // A serialized origin is lower case as browsers send it; the scheme must be ours.
    if (origin.substr(0, scheme.size()) != scheme) return false;
    const std::string_view rest = origin.substr(scheme.size());
    return std::any_of(hosts_.begin(), hosts_.end(), [&](const std::string& h) { return h == rest; });
}

std::string LocalOrigins::address() const { return std::string(scheme) + hosts_[0] + "/"; }

}  // namespace zenola::web
