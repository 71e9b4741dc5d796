// The JSON a field command streams reads back as the values it was given, whatever text a
// name holds, and as one document whether its array has elements or none.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "field/json_stream.h"

namespace zenola::field {
namespace {

std::string streamed(const Json& head, const std::vector<Json>& elements) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&text, &size);
    {
        OutputBuffer out(memory);
        JsonStream stream(out);
        stream.begin(head, "rows");
        for (const auto& element : elements) stream.element(element);
        stream.end();
        out.flush();
    }
    std::fclose(memory);
    std::string result(text, size);
    std::free(text);
    return result;
}

TEST(JsonStream, ReadsBackAsTheValuesGiven) {
    const Json head = {{"site", {{"latitude", -33.868805555555554}, {"height", 58.0}}}, {"date", "2026-12-26"}};
    struct Case {
        const char* label;
        std::vector<Json> elements;
    };
    for (const auto& c : {Case{"no rows", {}},
                          Case{"names with quotes, backslashes and controls",
                               {Json{{"name", "SAY \"HI\" \\ \x01\x1f"}, {"longitude", -0.1}},
                                Json{{"name", "T\xC3\x9CRKSAT 4A"}, {"longitude", 42.0}}}}}) {
        const std::string text = streamed(head, c.elements);
        const Json document = Json::parse(text);  // throws on anything that is not one JSON document
        EXPECT_EQ(document["site"], head["site"]) << c.label;
        EXPECT_EQ(document["date"], head["date"]) << c.label;
        EXPECT_EQ(document["rows"], Json(c.elements)) << c.label;
        EXPECT_EQ(text.back(), '\n') << c.label;
        // Keys stay in the order given, the array last.
        EXPECT_LT(text.find("\"site\""), text.find("\"date\"")) << c.label;
        EXPECT_LT(text.find("\"date\""), text.find("\"rows\"")) << c.label;
    }
}

}  // namespace
}  // namespace zenola::field
