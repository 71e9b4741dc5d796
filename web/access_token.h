// The secret that proves a request comes from the page the user opened: made fresh for
// each start of the server, carried in the printed address's fragment (which a browser
// never sends), kept by the page and sent with every request that touches a session.
#pragma once

#include <string>
#include <string_view>

namespace zenola::web {

// 32 random bytes from the kernel, base64url without padding (43 characters).
std::string new_access_token();

// Random text of `bytes` random bytes as lower-case hex (session ids).
std::string random_hex(std::size_t bytes);

// Whether `given` is the token, in time that does not depend on where they differ.
// Fails closed: an empty token matches nothing.
bool token_matches(std::string_view token, std::string_view given);

// The token of an "Authorization: Bearer TOKEN" header ("" when there is none).
std::string_view bearer_token(std::string_view authorization);

}  // namespace zenola::web
