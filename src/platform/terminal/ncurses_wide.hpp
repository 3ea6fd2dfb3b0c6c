#pragma once
// The wide-character curses interface (get_wch, setcchar, init_extended_pair).
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
