#pragma once

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QPointF>

// The pages of a document file, one under another: paper white in either
// appearance (a page's transparent parts show white), rounded corners and a
// soft shadow below.
struct PdfPagesStyle
{
    qreal gap = 16;
    qreal radius = 8;
    int width = 480; // the pages before their pane gives them its width
    Color paper = W::c().white;
    Kit::Shadow shadow{W::c().shadowCard, 10, QPointF(0, 3)};
};
inline const PdfPagesStyle PDFPAGES;
