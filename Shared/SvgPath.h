#pragma once

#include <QPainterPath>
#include <QString>

// The reader of path-data text (the "d" attribute of an SVG 1.1 path) that the
// icons, the logos and the other stored drawings are written in.
namespace SvgPath {

// The longest text read; anything past it is ignored, as if the text ended there.
// The longest drawing of the program is a small fraction of this.
inline constexpr qsizetype MAX_TEXT_BYTES = 1 << 20;

// The path the text describes. Never fails: at the first fault (a stray byte, a
// missing or malformed argument, malformed arc flags, numbers before the first
// command or right after Z) the reading stops and keeps every command completed
// before it, which may leave the path empty. Arcs become cubic curves. readTo, when
// given, receives the byte offset where the reading stopped (the text's UTF-8
// length when all of it was read), so that a stored drawing can be checked whole.
QPainterPath parse(const QString &text, qsizetype *readTo = nullptr);
QPainterPath parse(QByteArrayView utf8, qsizetype *readTo = nullptr);

} // namespace SvgPath
