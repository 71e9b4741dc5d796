// The warning for a wrong one-key answer: a warble, the word NO in large letters, a
// message, and a pause of two to three seconds before the caller draws its screen again.
#include <array>
#include <string>
#include <string_view>

#include "console/control/date_and_time.h"
#include "console/control/number_operations.h"
#include "console/control/sound.h"
#include "console/control/warble.h"
#include "console/screen/screen.h"
#include "satellite/tool_conventions.h"
#include "satellite/tool_screens.h"
#include "satellite/warning_pause.h"

namespace zenola::satellite {
namespace {

// Rows 3 to 18, each after 7 blanks.
constexpr std::array<std::string_view, 16> no_banner{{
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

constexpr std::string_view message = "       That was a wrong response !  Lets get it right next time. OK !!!";
static_assert(message.size() == 71);

}  // namespace

void wrong_response_warning(ToolVariables& v) {
    clear_screen();
    locate(3, 1);
    // The tones queue and go on sounding while the banner is drawn.
    v.warble_angle = warble_start;
    while (!(v.warble_angle > warble_limit)) {
        sound(warble_frequency(v.warble_angle), warble_tone_length);
        v.warble_angle = next_warble_angle(v.warble_angle);
    }
    for (std::string_view row : no_banner) print_line(std::string(7, ' ') + std::string(row));
    print_newlines(2);
    print_line(std::string(3, ' ') + std::string(70, '-'));
    print_newline();
    print_line(message);

    // Until the third whole second from now: just over 2 seconds when begun late in a
    // second, 3 when begun on one.
    RunningSeconds seconds;
    v.wait_target_second = store(floor_int(seconds.next(timer_seconds())) + 3);
    while (floor_int(seconds.next(timer_seconds())) < v.wait_target_second) {
    }
}

}  // namespace zenola::satellite
