#pragma once

class QMainWindow;

// The window's menu bar from the keyboard, though its captions have no
// access keys: Alt, pressed and released alone, highlights the first menu
// and F10 opens it; then the arrow keys move between menus and items, Enter
// opens a menu or runs an item and Esc steps back.
void EnableMenuKeyboard(QMainWindow* Window);
