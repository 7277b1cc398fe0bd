#pragma once

#include <QString>

// The program's identity on the desktop: the application id (the desktop entry's
// name without ".desktop", as set with QGuiApplication::setDesktopFileName), or
// "pelvo" when none is set. Only letters, digits, ".", "_" and "-" are kept, so
// the id is safe as a file name.
QString appId();

// A development build: the application id ends in ".dev". It names the widget
// data file differently and marks the tray glyph.
bool isDevBuild();
