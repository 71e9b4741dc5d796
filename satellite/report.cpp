// The look-angle report: a screen page per catalogue table chosen, each row one
// satellite's longitude, name and three angles, the same report on the printer when it
// is on, and the follow-up menu.
#include <cmath>
#include <span>
#include <string>

#include "console/control/date_and_time.h"
#include "console/control/number_operations.h"
#include "console/control/printer.h"
#include "console/screen/screen.h"
#include "satellite/catalogue.h"
#include "satellite/look_angle_screens.h"
#include "satellite/look_angles.h"
#include "satellite/tool_conventions.h"
#include "satellite/tool_screens.h"

namespace zenola::satellite {
namespace {

ToolScreen look_angle_follow_up(ToolVariables& v);

constexpr std::string_view c_band_message = "  THESE ARE THE C BAND SATELLITES  ------  PRESS ANY KEY TO CONT.";
constexpr std::string_view ku_band_message = "   THESE ARE THE KU BAND SATELLITES ------ PRESS ANY KEY TO CONT.";
static_assert(c_band_message.size() == 65 && ku_band_message.size() == 65);

const std::string printer_rule(80, '*');

enum class Band { c, ku };

bool wants_c_band(const LookAngleVariables& look) { return look.band_choice == 1 || look.band_choice == 3; }

// The picture formats of the site lines; the Ku-band page of a report of both bands has
// one trailing blank where the others have two.
struct SiteLineFormats {
    std::string_view degrees, minutes, seconds;
};
constexpr SiteLineFormats two_space_formats{"###.## DEGREES  ", "###.## MIN  ", "###.## SEC  "};
constexpr SiteLineFormats one_space_formats{"###.## DEGREES ", "###.## MIN ", "###.## SEC "};

// Degrees answered "-0" (or 0 with S or E) put the site south of the equator or east of
// Greenwich, but the number formats show every zero without a sign: these degrees keep
// their minus sign on the site lines, screen and printer alike.
bool is_negative_zero(Single degrees) { return degrees == 0 && std::signbit(degrees); }

void print_site_degrees(std::string_view format, Single degrees) {
    if (!is_negative_zero(degrees)) return print_using(format, degrees);
    std::string text = picture_text(format, degrees);
    text[text.find('0') - 1] = '-';  // "  0.00" becomes " -0.00"
    print_text(text);
}

void printer_site_degrees(Single degrees) {
    if (!is_negative_zero(degrees)) return printer_number(degrees);
    printer_text("-0 ");
}

// Each number of a site line is ended with a line end and the next one placed back on
// the line with locate.
void print_site_line(Integer16 row, std::string_view label, Single degrees, Single minutes, Single seconds,
                     std::string_view place_prefix, std::string_view place, const SiteLineFormats& formats) {
    print_text(label);
    print_site_degrees(formats.degrees, degrees);
    print_newline();
    locate(row, 28);
    print_using(formats.minutes, minutes);
    print_newline();
    locate(row, 40);
    print_using(formats.seconds, seconds);
    print_newline();
    locate(row, 55);
    print_text(place_prefix);
    print_text(place);
    print_newline();
}

void print_site_lines(const LookAngleVariables& look, const SiteLineFormats& formats) {
    print_site_line(1, "LATITUDE  ", look.latitude_degrees, look.latitude_minutes, look.latitude_seconds,
                    "FOR --- ", look.city_name, formats);
    print_site_line(2, "LONGITUDE ", look.longitude_degrees, look.longitude_minutes, look.longitude_seconds,
                    std::string(8, ' '), look.state_name, formats);
}

// The declination follows "ANGLE(MAG.) " at once; a long number text starts a new row.
void print_headings(const LookAngleVariables& look) {
    print_text("SATELLITE ");
    for (std::string_view heading : {"SATELLITE", "ELEVATION", "AZIMUTH", "AZIMUTH"}) {
        print_zone();
        print_text(heading);
    }
    print_newline();
    print_text("LONGITUDE ");
    for (std::string_view heading : {"NAME", "ANGLE", "ANGLE(TRUE)", "ANGLE(MAG.) "}) {
        print_zone();
        print_text(heading);
    }
    print_number(look.magnetic_declination);
    print_newline();
}

void printer_headings(const LookAngleVariables& look) {
    printer_text("SATELLITE ");
    for (std::string_view heading : {"SATELLITE", "ELEVATION", "AZIMUTH", "AZIMUTH"}) {
        printer_zone();
        printer_text(heading);
    }
    printer_newline();
    printer_text("LONGITUDE ");
    for (std::string_view heading : {"NAME", "ANGLE", "ANGLE(TRUE)", "ANGLE(MAG.) "}) {
        printer_zone();
        printer_text(heading);
    }
    printer_number(look.magnetic_declination);
    printer_newline();
}

void printer_site_line(std::string_view label, Single degrees, Single minutes, Single seconds) {
    printer_text(label);
    printer_site_degrees(degrees);
    printer_text(" DEGREES ");
    printer_number(minutes);
    printer_text(" MIN. ");
    printer_number(seconds);
    printer_text(" SEC.");
    printer_newline();
}

void printer_head(const LookAngleVariables& look) {
    printer_line("SATELLITE LOOK ANGLES");
    printer_newlines(2);
    printer_text("EARTH STATION LOCATION IS --- ");
    printer_text(look.city_name);
    printer_text(", ");
    printer_text(look.state_name);
    printer_newline();
    printer_newline();
    printer_site_line("LATITUDE  ", look.latitude_degrees, look.latitude_minutes, look.latitude_seconds);
    printer_site_line("LONGITUDE ", look.longitude_degrees, look.longitude_minutes, look.longitude_seconds);
    printer_text("MAGNETIC DECLINATION IS ");
    printer_number(look.magnetic_declination);
    printer_text(" DEGREES");
    printer_newline();
    printer_newline();
    printer_text("DATE   ");
    printer_line(date_string());
    printer_text("TIME   ");
    printer_line(time_string());
    printer_newlines(4);
}

void printer_c_band_banner(const LookAngleVariables& look) {
    const std::string margin(19, ' ');
    printer_line(margin + "* * * * * * * * * * * * *");
    printer_line(margin + "*  C  BAND  SATELLITES  *");
    printer_line(margin + "* * * * * * * * * * * * *");
    printer_newline();
    printer_headings(look);
}

void printer_ku_band_banner(const LookAngleVariables& look) {
    const std::string margin(19, ' ');
    printer_newlines(2);
    printer_line(margin + std::string(26, '*'));
    printer_line(margin + "*  KU  BAND  SATELLITES  *");
    printer_line(margin + std::string(26, '*'));
    printer_newline();
    printer_headings(look);
}

// The 80 asterisks end their line by themselves, so each requested line end after them
// leaves one empty line.
void printer_close(int empty_lines) {
    printer_newlines(2);
    printer_text(printer_rule);
    printer_newlines(empty_lines);
}

void print_row(std::string_view longitude_text, const CatalogueEntry& entry, const LookAngleVariables& look) {
    print_text(longitude_text);
    print_zone();
    print_text(entry.satellite_name);
    print_zone();
    print_text(look.elevation_text);
    print_zone();
    print_text(look.true_azimuth_text);
    print_zone();
    print_text(look.magnetic_azimuth_text);
    print_newline();
}

void printer_row(const CatalogueEntry& entry, const LookAngleVariables& look) {
    printer_text(entry.printer_longitude_text);
    printer_zone();
    printer_text(entry.satellite_name);
    printer_zone();
    printer_text(look.elevation_text);
    printer_zone();
    printer_text(look.true_azimuth_text);
    printer_zone();
    printer_text(look.magnetic_azimuth_text);
    printer_newline();
}

// One row per entry, in catalogue order, each on the printer right after the screen.
void print_rows(ToolVariables& v, std::span<const CatalogueEntry> table) {
    LookAngleVariables& look = v.look;
    for (const CatalogueEntry& entry : table) {
        look.satellite_longitude = entry.satellite_longitude;
        compute_look_angles(look);
        print_row(entry.longitude_text, entry, look);
        if (printer_on(v)) printer_row(entry, look);
    }
}

void close_page(ToolVariables& v, std::string_view message) {
    print_text(message);
    read_one_key(v.any_key);
    v.any_key = "";
}

ToolScreen ku_band_page(ToolVariables& v) {
    LookAngleVariables& look = v.look;
    if (printer_on(v)) printer_ku_band_banner(look);
    // After the C-band page the screen is blank again and the site lines come back.
    if (look.band_choice == 3) print_site_lines(look, one_space_formats);
    print_headings(look);
    print_rows(v, ku_band_catalogue);
    if (printer_on(v)) printer_close(16);
    close_page(v, ku_band_message);
    return {&look_angle_follow_up};
}

ToolScreen c_band_page(ToolVariables& v) {
    LookAngleVariables& look = v.look;
    if (printer_on(v)) printer_c_band_banner(look);
    print_headings(look);
    print_rows(v, c_band_catalogue);
    if (look.band_choice == 1 && printer_on(v)) printer_close(8);
    close_page(v, c_band_message);
    clear_screen();
    if (look.band_choice == 1) return {&look_angle_follow_up};
    return {&ku_band_page};
}

// After a wrong key the follow-up menu has, besides the warning, a low tone of its own.
ToolScreen look_angle_follow_up_after_wrong_key(ToolVariables& v) {
    refusal_tone();
    return look_angle_follow_up(v);
}

ToolScreen look_angle_follow_up(ToolVariables& v) {
    static constexpr FollowUpMenu menu{7, 30, "1 = NEW SITE LOCATION", 2, 29, "PLEASE ENTER YOUR SELECTION"};
    return follow_up_menu(v, menu, {&look_angle_calculator}, {&look_angle_follow_up_after_wrong_key});
}

}  // namespace

ToolScreen look_angle_report(ToolVariables& v) {
    const LookAngleVariables& look = v.look;
    clear_screen_with_start_tone();
    if (printer_on(v)) printer_head(look);
    print_site_lines(look, two_space_formats);
    if (wants_c_band(look)) return {&c_band_page};
    return {&ku_band_page};
}

}  // namespace zenola::satellite
