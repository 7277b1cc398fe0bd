#pragma once

#include "Mac/Color.h"
#include "Mac/Components/Kit.h"

#include <QPointF>

// The pages of a document file, one under another: paper white in either
// appearance (a page's transparent parts show white), rounded corners and a
// soft shadow below.
struct PdfPagesStyle
{
    qreal gap = 16;
    qreal radius = 8;
    Color paper = Color::fixed(0xFFFFFFFF);
    Kit::Shadow shadow{Color::fixed(0x24000000), 10, QPointF(0, 3)};
};
inline const PdfPagesStyle PDFPAGES;
