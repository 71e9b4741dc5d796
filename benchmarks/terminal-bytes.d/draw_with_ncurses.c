/* Draws, with ncurses, the screen in the file named first, then on a key the screen in the
   file named second, the way the suite's programs do: the screen erased and every cell
   written again, one refresh. Each file holds a line "cursor ROW COLUMN" (1-based) or
   "cursor hidden", then 25 lines of glyphs as transcripts show them. A second key ends. */
#define _XOPEN_SOURCE_EXTENDED 1
#include <locale.h>
#include <ncursesw/curses.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

struct screen {
    wchar_t cells[25][80];
    int cursor_row, cursor_column; /* 0: hidden */
};

static int read_screen(const char* path, struct screen* s) {
    FILE* in = fopen(path, "r");
    char line[1024];
    if (in == NULL || fgets(line, sizeof line, in) == NULL) return 0;
    s->cursor_row = s->cursor_column = 0;
    sscanf(line, "cursor %d %d", &s->cursor_row, &s->cursor_column);
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) s->cells[row][column] = L' ';
        if (fgets(line, sizeof line, in) == NULL) continue;
        line[strcspn(line, "\n")] = 0;
        wchar_t wide[256];
        size_t count = mbstowcs(wide, line, 255);
        if (count == (size_t)-1) return 0;
        for (size_t column = 0; column < count && column < 80; ++column) s->cells[row][column] = wide[column];
    }
    fclose(in);
    return 1;
}

static void draw(const struct screen* s) {
    erase();
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            if (row == 24 && column == 79) continue; /* the last cell would scroll a plain terminal */
            if (s->cells[row][column] == L' ') continue;
            cchar_t cell;
            wchar_t glyph[2] = {s->cells[row][column], 0};
            setcchar(&cell, glyph, A_NORMAL, 0, NULL);
            mvadd_wch(row, column, &cell);
        }
    }
    if (s->cursor_row > 0) {
        leaveok(stdscr, FALSE);
        move(s->cursor_row - 1, s->cursor_column - 1);
        curs_set(1);
    } else {
        leaveok(stdscr, TRUE); /* a hidden cursor stays where the drawing left it */
        curs_set(0);
    }
    refresh();
}

int main(int argc, char** argv) {
    static struct screen before, after;
    setlocale(LC_ALL, "C.UTF-8");
    if (argc < 3 || !read_screen(argv[1], &before) || !read_screen(argv[2], &after)) return 2;
    initscr();
    raw();
    noecho();
    draw(&before);
    getch();
    draw(&after);
    getch();
    endwin();
    return 0;
}
