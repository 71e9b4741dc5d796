/* Draws the screen read from the file named first (25 lines of glyphs, as transcripts
   show them) with ncurses onto its cleared screen: initscr, clear and refresh first, then
   every cell and one refresh, whose bytes go between the markers the measuring script
   looks for. */
#define _XOPEN_SOURCE_EXTENDED 1
#include <locale.h>
#include <ncursesw/curses.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <wchar.h>

int main(int argc, char** argv) {
    static wchar_t cells[25][81];
    setlocale(LC_ALL, "C.UTF-8");
    FILE* in = argc > 1 ? fopen(argv[1], "r") : NULL;
    if (in == NULL) return 2;
    char line[1024];
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) cells[row][column] = L' ';
        if (fgets(line, sizeof line, in) == NULL) continue;
        line[strcspn(line, "\n")] = 0;
        wchar_t wide[256];
        size_t count = mbstowcs(wide, line, 255);
        if (count == (size_t)-1) return 3;
        for (size_t column = 0; column < count && column < 80; ++column) cells[row][column] = wide[column];
    }
    initscr();
    raw();
    noecho();
    clear();
    refresh();
    write(STDOUT_FILENO, "@@BEGIN@@", 9);
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            if (row == 24 && column == 79) continue; /* the last cell would scroll a plain terminal */
            cchar_t cell;
            wchar_t glyph[2] = {cells[row][column], 0};
            setcchar(&cell, glyph, A_NORMAL, 0, NULL);
            mvadd_wch(row, column, &cell);
        }
    }
    refresh();
    write(STDOUT_FILENO, "@@END@@", 7);
    endwin();
    return 0;
}
