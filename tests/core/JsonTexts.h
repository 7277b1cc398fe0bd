#pragma once

#include "Core/Json.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Texts for the parser's tests: long arrays, deep nests, and what a parse says.
namespace JsonTexts {

// The elements element(0) .. element(count - 1), separated by commas.
inline QByteArray joined(int count, const std::function<QByteArray(int)> &element)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += element(i);
    }
    return out;
}

// `inner` inside `depth` of `open` and their `close`.
inline QByteArray nested(int depth, const QByteArray &open, const QByteArray &close, const QByteArray &inner)
{
    return open.repeated(depth) + inner + close.repeated(depth);
}

// The message of the parse failure, or "ok" when the text parses.
inline QString failure(const QByteArray &text)
{
    try {
        JsonParser::parse(text);
        return QStringLiteral("ok");
    } catch (const JsonParseException &e) {
        return e.message();
    }
}

} // namespace JsonTexts
