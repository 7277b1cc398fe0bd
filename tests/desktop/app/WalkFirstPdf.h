#pragma once

// Reading back what the first business's walk printed: a PDF's text as a reader
// gets it and the runs its pages draw through their fonts' maps, its first page
// saved with the shots, to compare with what the screen shows.

#include "desktop/ViewkitTest.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <optional>

// A text without its spaces and direction marks: what a reader's text of a PDF
// holds of it, whatever breaks the reader puts between its glyphs.
inline QString walkFirstLetters(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            out.append(c);
    return out;
}

// A right-to-left text in the order its glyphs stand on a page: reversed, its
// brackets mirrored.
inline QString walkFirstDrawn(const QString &text)
{
    QString drawn;
    for (auto it = text.crbegin(); it != text.crend(); ++it)
        drawn.append(it->mirroredChar());
    return drawn;
}

// Whether a reader's text of a page holds a text, word by word: each word as
// written or in the order its glyphs stand, brackets aside (readers put a line's
// words and letters back in orders of their own, and turn its brackets their way).
inline bool walkFirstHolds(const QString &page, const QString &text)
{
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString written = walkFirstLetters(word).remove(u'(').remove(u')');
        if (!written.isEmpty() && !page.contains(written) && !page.contains(walkFirstDrawn(written)))
            return false;
    }
    return true;
}

// The runs of text a PDF's pages draw, each as its font's ToUnicode map reads it,
// in the order its glyphs stand from the left.
inline QStringList walkFirstRuns(const QByteArray &pdf)
{
    QList<QByteArray> streams;
    for (qsizetype at = pdf.indexOf(">>\nstream\n"); at >= 0; at = pdf.indexOf(">>\nstream\n", at)) {
        at += 10;
        const qsizetype end = pdf.indexOf("\nendstream", at);
        const QByteArray packed = pdf.mid(at, end - at);
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(packed.size() * 8 + 1024), sized.data());
        streams.append(qUncompress(sized + packed));
        at = end;
    }
    QHash<QByteArray, QString> unicode;
    static const QRegularExpression PAIR(QStringLiteral("<([0-9A-F]{4})> <([0-9A-F]+)>"));
    for (const QByteArray &stream : streams) {
        if (!stream.contains("beginbfchar"))
            continue;
        for (auto m = PAIR.globalMatch(QString::fromLatin1(stream)); m.hasNext();) {
            const QRegularExpressionMatch pair = m.next();
            QString text;
            for (qsizetype i = 0; i + 4 <= pair.captured(2).size(); i += 4)
                text.append(QChar(char16_t(pair.captured(2).mid(i, 4).toUShort(nullptr, 16))));
            unicode.insert(pair.captured(1).toLatin1(), text);
        }
    }
    QStringList runs;
    static const QRegularExpression SHOWN(QStringLiteral("<([0-9A-F]+)> Tj"));
    for (const QByteArray &stream : streams) {
        if (!stream.contains(" Tj"))
            continue;
        for (auto m = SHOWN.globalMatch(QString::fromLatin1(stream)); m.hasNext();) {
            const QString glyphs = m.next().captured(1);
            QString run;
            for (qsizetype i = 0; i + 4 <= glyphs.size(); i += 4)
                run += unicode.value(glyphs.mid(i, 4).toLatin1(), QStringLiteral("\uFFFD"));
            runs.append(run);
        }
    }
    return runs;
}

// A PDF's bytes read by Qt PDF: the reader's text of every page, with its first
// page drawn to the shots folder under a name.
inline std::optional<QString> walkFirstText(const QByteArray &bytes, const QString &shot)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QPdfDocument pdf;
    pdf.load(&buffer);
    if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
        return std::nullopt;
    const QImage page = pdf.render(0, (pdf.pagePointSize(0) * 1.5).toSize());
    if (page.isNull() || !page.save(ViewkitTest::shotsDir(QStringLiteral("app")).filePath(shot + QStringLiteral(".png"))))
        return std::nullopt;
    QString text;
    for (int at = 0; at < pdf.pageCount(); ++at)
        text += pdf.getAllText(at).text();
    return text;
}

// Whether a PDF draws a figure as one run, as a screen shows it (its direction
// marks aside).
inline bool walkFirstDraws(const QStringList &runs, const QString &shown)
{
    QString plain;
    for (QChar c : shown)
        if (c.category() != QChar::Other_Format)
            plain.append(c);
    return runs.contains(plain);
}
