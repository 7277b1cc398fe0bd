#pragma once

// Small files of every kind the intake meets, made on the spot.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cstring>

namespace IntakeFixtures {

inline QByteArray encoded(const QImage &image, const char *format,
                          QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    writer.write(image);
    return out;
}

inline QImage picture(int w, int h, QColor colour = QColor(40, 120, 200))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline QByteArray pdf(qint64 size = 64)
{
    QByteArray bytes("%PDF-1.4\n");
    bytes.append(QByteArray(qMax<qint64>(0, size - bytes.size()), ' '));
    return bytes;
}

// A BMP header that promises a bitmap far beyond what may be decoded.
inline QByteArray hugeBmp()
{
    QByteArray b(54, '\0');
    auto put32 = [&b](int at, quint32 v) { std::memcpy(b.data() + at, &v, 4); };
    auto put16 = [&b](int at, quint16 v) { std::memcpy(b.data() + at, &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, 60000);
    put32(22, 60000);
    put16(26, 1);
    put16(28, 24);
    b.append(QByteArray(16, '\x7f'));
    return b;
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What the intake says of a file it cannot read.
inline const QString UNSUPPORTED = QStringLiteral("אפשר לקרוא קובץ PDF או צילום (JPEG או PNG)");

} // namespace IntakeFixtures
