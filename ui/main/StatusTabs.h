#pragma once

class QTabWidget;
class TwipScale;

// Fills the status tab control with its tabs "Markers", "Viewport" and
// "Sample" and their caption and value labels. Every label is a QLabel named
// as in the window's design ("Label6" caption, "Label7" value, ...).
// Fields stand where the design puts them; on a page narrower than that
// design, MaxWidth pixels, the room before each caption's text shrinks
// until they fit, and where even that does not hold a page's fields, the
// captions of every page stand above their value boxes. Returns the width
// in pixels that a page needs to show every field.
int BuildStatusTabs(QTabWidget* Tabs, const TwipScale& Scale, int MaxWidth);
