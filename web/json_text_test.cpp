#include "web/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zenola::web {
namespace {

TEST(JsonText, KeysKeepTheirOrderAndTextsAreEscaped) {
    EXPECT_EQ(json_text({{"event", "kept"}, {"number", 3}, {"file", "/tmp/a \"b\"\\c"}}),
              R"({"event":"kept","number":3,"file":"/tmp/a \"b\"\\c"})");
    // Control characters never reach the page raw: ESC in a file name, a line end.
    EXPECT_EQ(json_text({{"message", "a\x1b[2Jb\nc"}}), R"({"message":"a\u001b[2Jb\nc"})");
}

TEST(JsonText, TextThatIsNotUtf8StillGivesJson) {
    // A file name may be any bytes: each byte that is not UTF-8 becomes U+FFFD, the rest stays.
    const std::string text = json_text({{"file", "report-\xff\xc3\xa9.prn"}});
    EXPECT_EQ(text, "{\"file\":\"report-\xef\xbf\xbd\xc3\xa9.prn\"}");
    EXPECT_EQ(nlohmann::json::parse(text)["file"], "report-\xef\xbf\xbd\xc3\xa9.prn");
}

}  // namespace
}  // namespace zenola::web
