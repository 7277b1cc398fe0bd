#pragma once

#include <QByteArray>

#include <functional>

// Texts of long arrays for the tests of the parser's reading in parts.
namespace JsonTexts {

// The elements element(0) .. element(count - 1), separated by commas.
inline QByteArray elementsOf(const std::function<QByteArray(int)> &element, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += element(i);
    }
    return out;
}

} // namespace JsonTexts
