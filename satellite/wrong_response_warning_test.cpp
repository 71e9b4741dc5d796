// The warning drawn on a scripted machine: the banner, the rule and the message where a
// user sees them, and a pause that ends on the third whole second.
#include <string>

#include "console/clock.h"
#include "console/screen.h"
#include "console/scripted_session.h"
#include "satellite/tool_screens.h"

namespace zenola::satellite {
namespace {

using Warning = zenola::testing::ScriptedSession;

TEST_F(Warning, ShowsTheWordNoTheRuleAndTheMessage) {
    clear_screen();
    print_text("LEFT OVER");
    ToolVariables v;
    wrong_response_warning(v);

    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "       ********             *******                ***************");
    EXPECT_EQ(row(6), "       ******* ***          *******               *****       *****");
    EXPECT_EQ(row(15), "       *******          *** *******               *****       *****");
    EXPECT_EQ(row(18), "       *******             ********                ***************");
    EXPECT_EQ(row(19), "");
    EXPECT_EQ(row(20), "");
    EXPECT_EQ(row(21), "   " + std::string(70, '-'));
    EXPECT_EQ(row(22), "");
    EXPECT_EQ(row(23), "       That was a wrong response !  Lets get it right next time. OK !!!");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(machine().cursor.row, 24);
    EXPECT_EQ(machine().cursor.column, 1);
}

TEST_F(Warning, PausesUntilTheThirdWholeSecond) {
    ToolVariables v;
    const Extended before = timer_seconds();
    wrong_response_warning(v);
    const Extended after = timer_seconds();
    // The pause ends at the first reading that reaches its whole second.
    EXPECT_EQ(floor_int(after), Extended(v.wait_target_second));
    EXPECT_GT(after - before, 2.0L);
    EXPECT_LE(after - before, 3.2L);  // three seconds and the ticks of the readings around it
}

}  // namespace
}  // namespace zenola::satellite
