#pragma once

class QMainWindow;

// The window's menu bar from the keyboard, though its captions have no
// access keys: Alt, pressed and released alone, highlights the first menu
// and F10 opens it; then the arrow keys move between menus and items, Enter
// opens a menu or runs an item and Esc steps back to where the keys were
// before: from a menu opened with F10 to the window, from one opened from
// the highlighted bar to the bar, and from the bar to the window. While the
// bar has the keys its active title is drawn highlighted. Call it once the
// bar holds its menus.
void EnableMenuKeyboard(QMainWindow* Window);
