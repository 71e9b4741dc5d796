// The warning drawn on a scripted machine: the banner, the rule and the message where a
// user sees them, and a pause that ends on the third whole second.
#include <array>
#include <string>

#include "console/control/date_and_time.h"
#include "console/control/number_operations.h"
#include "console/control/scripted_session.h"
#include "console/screen/screen.h"
#include "satellite/tool_screens.h"

namespace zenola::satellite {
namespace {

using Warning = zenola::testing::ScriptedSession;

TEST_F(Warning, ShowsTheWordNoTheRuleAndTheMessage) {
    // The banner as a user sees it, rows 3 to 18, each after 7 blanks. No transcript can
    // show this screen (nothing waits for a key while it is up), so every row is checked.
    const std::array<std::string, 16> banner{{
        "********             *******                ***************",
        "*********            *******               *****************",
        "**********           *******               *****************",
        "******* ***          *******               *****       *****",
        "*******  ***         *******               *****       *****",
        "*******   ***        *******               *****       *****",
        "*******    ***       *******               *****       *****",
        "*******     ***      *******               *****       *****",
        "*******      ***     *******               *****       *****",
        "*******       ***    *******               *****       *****",
        "*******        ***   *******               *****       *****",
        "*******         ***  *******               *****       *****",
        "*******          *** *******               *****       *****",
        "*******           **********               *****************",
        "*******            *********               *****************",
        "*******             ********                ***************",
    }};
    clear_screen();
    print_text("LEFT OVER");
    ToolVariables v;
    wrong_response_warning(v);

    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "");
    for (int r = 3; r <= 18; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(row(r), "       " + banner[static_cast<std::size_t>(r - 3)]);
    }
    EXPECT_EQ(row(19), "");
    EXPECT_EQ(row(20), "");
    EXPECT_EQ(row(21), "   " + std::string(70, '-'));
    EXPECT_EQ(row(22), "");
    EXPECT_EQ(row(23), "       That was a wrong response !  Lets get it right next time. OK !!!");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(machine().cursor.row, 24);
    EXPECT_EQ(machine().cursor.column, 1);
}

TEST_F(Warning, KeysTypedAheadWaitForTheScreensThatFollow) {
    // A wrong key at the tool menu with two more typed behind it: the warning leaves them
    // queued, so the next tool menu reads them one by one.
    type("0A1");
    ToolVariables v;
    EXPECT_EQ(tool_menu(v).screen, &tool_menu);
    EXPECT_EQ(v.menu_key, "0");
    EXPECT_EQ(machine().keys.count, 2u);
    EXPECT_EQ(tool_menu(v).screen, &tool_menu);
    EXPECT_EQ(v.menu_key, "A");
    EXPECT_EQ(tool_menu(v).screen, &focal_length_calculator);
    EXPECT_EQ(machine().keys.count, 0u);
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
