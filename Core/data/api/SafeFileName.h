#pragma once

#include <QString>
#include <QStringView>

// A file name from outside (the "Content-Disposition" of a server answer, a
// document's number) made safe to be the last part of a local path, whatever it
// holds: "/" and "\" become "-", control and bidirectional-override characters
// are dropped, runs of dots shrink to one (no ".."), leading dots and white space
// go (no hidden file, no "." or ".."), and the result is cut to MAX_BYTES of UTF-8,
// keeping a short extension. When nothing is left the fallback is used, made safe
// the same way, and when that is empty too, "file".
//
//   safeFileName(u"../../etc/passwd", u"x.pdf") == "-.-etc-passwd"
QString safeFileName(QStringView name, QStringView fallback);

namespace SafeFileName {
constexpr qsizetype MAX_BYTES = 200;
} // namespace SafeFileName
