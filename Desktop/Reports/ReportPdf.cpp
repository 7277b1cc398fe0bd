#include "Desktop/Reports/ReportPdf.h"

#include "Core/ui/reports/ReportPdfLogic.h"
#include "Core/ThreadPool.h"
#include "Desktop/Style/RubikFont.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

namespace {

// The look of a paragraph style or a row kind: font size and weight, colour, the
// space before it (on a page already begun), after it, the padding of a row above
// and below its cells and the rule under (or, for a total, over) a row.
struct PdfPaint
{
    qreal size = 0;
    qreal weight = 400;
    quint32 ink = PdfInk::INK;
    qreal before = 0;
    qreal after = 0;
    qreal pad = 0;
    qreal rule = 0;
};

constexpr quint32 INK = PdfInk::INK;
constexpr quint32 GREY_INK = PdfInk::GREY;
constexpr quint32 RULE_GREY = PdfInk::RULE;
constexpr quint32 DARK_RULE = PdfInk::DARK_RULE;
constexpr qreal CELL_AIR = 4;      // on each side of a cell's text
constexpr qreal TOTAL_BEFORE = 12; // a total row's space, on a fresh page too
constexpr qreal LINE_GAP = 0.15;   // of the font's line height, between lines

PdfPaint stylePaint(PdfBlock::Style style)
{
    switch (style) {
    case PdfBlock::Style::title:
        return {16, 700, INK, 0, 4};
    case PdfBlock::Style::sub:
        return {9.5, 400, GREY_INK, 0, 6};
    case PdfBlock::Style::heading:
        return {11, 700, INK, 16, 4};
    case PdfBlock::Style::body:
        return {10, 400, INK, 4, 4};
    case PdfBlock::Style::strong:
        return {10, 700, INK, 4, 4};
    case PdfBlock::Style::note:
        return {8.5, 400, GREY_INK, 14, 0};
    }
    return {};
}

PdfPaint kindPaint(PdfBlock::Kind kind)
{
    switch (kind) {
    case PdfBlock::Kind::head:
        return {9, 500, GREY_INK, 0, 0, 6, 1.2};
    case PdfBlock::Kind::plain:
        return {10, 400, INK, 0, 0, 6, 0.75};
    case PdfBlock::Kind::strong:
        return {10, 700, INK, 0, 0, 6, 0.75};
    case PdfBlock::Kind::total:
        return {13, 700, INK, TOTAL_BEFORE, 0, 8, 1.5};
    }
    return {};
}

QFont pdfFont(const PdfPaint &paint)
{
    QFont font(RubikFont::FAMILY);
    font.setPointSizeF(paint.size);
    font.setWeight(QFont::Weight(RubikFont::fileWeight(paint.weight)));
    return font;
}

// A font set for the device it is laid out on, with the space between its lines:
// made once per document and size, so that a layout finds its font's engine
// without looking it up again.
struct PdfFace
{
    QFont font;
    qreal gap = 0;
};

PdfFace faceFor(const QFont &font, const QPaintDevice *device)
{
    const QFont set(font, const_cast<QPaintDevice *>(device));
    const QFontMetricsF fm(set);
    return {set, LINE_GAP * (fm.ascent() + fm.descent() + fm.leading())};
}

// A laid paragraph with the layout that draws it.
struct Placed
{
    ReportPdf::Laid laid;
    std::shared_ptr<QTextLayout> lines;
};

Placed place(const QString &text, const PdfFace &face, const QColor &color, qreal width, bool rtl,
             const QPaintDevice *device)
{
    Placed out;
    out.laid.text = text;
    out.laid.font = face.font;
    out.laid.color = color;
    out.laid.rtl = rtl;
    out.laid.width = std::max<qreal>(1, std::floor(width));
    // A line break in the text (a cell of several lines) ends a line of the layout.
    QString shown = text.isEmpty() ? QStringLiteral(" ") : text;
    if (shown.contains(u'\r') || shown.contains(u'\n')) {
        shown.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
        shown.replace(u'\r', QChar::LineSeparator);
        shown.replace(u'\n', QChar::LineSeparator);
    }
    out.lines = std::make_shared<QTextLayout>(shown, face.font, const_cast<QPaintDevice *>(device));
    // The layout keeps the glyphs it shaped to measure the text: without it the
    // drawing would shape every line again.
    out.lines->setCacheEnabled(true);
    QTextOption option(rtl ? Qt::AlignRight : Qt::AlignLeft);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.lines->setTextOption(option);
    qreal y = 0;
    int count = 0;
    out.lines->beginLayout();
    for (QTextLine line = out.lines->createLine(); line.isValid(); line = out.lines->createLine()) {
        line.setLineWidth(out.laid.width);
        if (count > 0)
            y += face.gap;
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++count;
    }
    out.lines->endLayout();
    out.laid.height = std::ceil(y);
    if (text.isEmpty())
        out.lines.reset(); // measured as a space, drawn as nothing
    return out;
}

// What tells one laid text from another: a layout kept for a text is drawn again
// only for the same text in the same font, ink, width and direction.
struct LaidKey
{
    QString text;
    QFont font;
    QRgb ink = 0;
    qreal width = 0;
    bool rtl = true;

    friend bool operator==(const LaidKey &, const LaidKey &) = default;
};

struct LaidKeyHash
{
    size_t operator()(const LaidKey &key) const noexcept
    {
        return qHashMulti(0, key.text, key.font, key.ink, key.width, key.rtl);
    }
};

// Whether the glyph run of one character shows the glyph of its mirror image: a
// bracket in a right-to-left run, "(" drawn as ")" so that it opens towards the
// text it holds.
bool mirroredGlyph(const QGlyphRun &run, QChar ch)
{
    const QList<quint32> shown = run.glyphIndexes();
    if (shown.size() != 1)
        return false;
    const QRawFont font = run.rawFont();
    const QList<quint32> own = font.glyphIndexesForString(QString(ch));
    const QList<quint32> mirror = font.glyphIndexesForString(QString(ch.mirroredChar()));
    return own.size() == 1 && mirror.size() == 1 && shown.first() == mirror.first() && own.first() != mirror.first();
}

// The glyphs drawn since the last other mark, in one font and ink, written as one
// text object: Qt's PDF writer wraps every glyph run it is given in a saved
// state, its ink and its font, so that each cell's run drawn on its own would
// write these again (and compress them again) for a few glyphs each. The glyphs
// go in the order they were drawn in, where they were drawn; whatever else is
// drawn (a rule, an outline, a glyph in another font or ink) sends what is held
// first, so that the page is written in the order it was drawn.
class GlyphBatch
{
public:
    explicit GlyphBatch(QPainter &painter) : p(painter) {}

    void add(const QGlyphRun &run, QPointF origin, const QColor &ink)
    {
        const QRawFont font = run.rawFont();
        if (!glyphs.isEmpty() && (font != held || ink != heldInk))
            send();
        held = font;
        heldInk = ink;
        glyphs.append(run.glyphIndexes());
        for (const QPointF &at : run.positions())
            positions.append(origin + at);
    }

    void send()
    {
        if (glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(held);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.setPen(heldInk);
        p.drawGlyphRun(QPointF(), run);
        glyphs.clear();
        positions.clear();
    }

private:
    QPainter &p;
    QRawFont held;
    QColor heldInk;
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// Draws one line of a laid text, `origin` being the layout's. A PDF maps each
// glyph back to one character, the same wherever it is drawn: a mirrored bracket
// would read back as the other bracket, and a reader taking the text off the page
// (pdftotext, a viewer's copy) would get ")בש״ח(" where the page shows "(בש״ח)".
// Such a bracket is drawn as its glyph's outline, which no reader takes for text,
// under the bracket's own glyph in no ink, which the reader takes in its place.
// The rest of the line goes to the batch in the ink given.
void drawLine(QPainter &p, GlyphBatch &batch, const QTextLine &line, const QString &text, QPointF origin,
              const QColor &ink)
{
    const int start = line.textStart();
    const int end = start + line.textLength();
    int from = start; // the first character not drawn yet
    const auto drawUpTo = [&](int to) {
        if (to > from)
            for (const QGlyphRun &run : line.glyphRuns(from, to - from))
                batch.add(run, origin, ink);
    };
    for (int i = start; i < end; ++i) {
        const QChar ch = text.at(i);
        if (ch.mirroredChar() == ch)
            continue;
        const QList<QGlyphRun> runs = line.glyphRuns(i, 1);
        if (runs.size() != 1 || !runs.first().isRightToLeft() || !mirroredGlyph(runs.first(), ch))
            continue;
        drawUpTo(i);
        from = i + 1;
        batch.send();
        const QGlyphRun &run = runs.first();
        const QPointF at = origin + run.positions().first();
        QPainterPath outline = run.rawFont().pathForGlyph(run.glyphIndexes().first());
        outline.translate(at);
        p.fillPath(outline, ink);
        QGlyphRun own = run;
        own.setGlyphIndexes(run.rawFont().glyphIndexesForString(QString(ch)));
        batch.add(own, origin, Qt::transparent);
    }
    drawUpTo(end);
}

// The room a page has for blocks, between its margins.
constexpr qreal PAGE_ROOM = ReportPdf::BOTTOM - ReportPdf::MARGIN;

// A laid text inside a block: where it stands across, and how far below the
// block's top its first line begins.
struct Piece
{
    const Placed *placed = nullptr;
    qreal x = 0;
    qreal top = 0;
};

// Walks the blocks down the pages of one document.
class PdfWalk
{
public:
    PdfWalk(QPdfWriter &writer, QPainter &painter) : writer(writer), p(painter) {}

    void text(const PdfBlock &block)
    {
        const PdfPaint paint = stylePaint(block.style);
        forgetIfFull();
        const Placed &laid = kept(block.text, paint, ReportPdf::CONTENT_W, true);
        if (laid.laid.height > PAGE_ROOM) {
            startTall(paint.before);
            flow({{&laid, ReportPdf::MARGIN, 0}}, laid.laid.height);
            y += paint.after;
            pageOpen = true;
            return;
        }
        if (pageOpen && (y <= ReportPdf::MARGIN || paint.before + laid.laid.height + y <= ReportPdf::BOTTOM)) {
            if (y > ReportPdf::MARGIN)
                y += paint.before;
        } else {
            newPage();
        }
        drawPlaced(laid, ReportPdf::MARGIN, y);
        y += laid.laid.height + paint.after;
        pageOpen = true;
    }

    void row(const PdfBlock &block)
    {
        const PdfPaint paint = kindPaint(block.kind);
        double weights = 0;
        for (const PdfBlock::Cell &c : block.cells)
            weights += c.weight;
        forgetIfFull();
        QList<Piece> cells;
        qreal right = ReportPdf::MARGIN + ReportPdf::CONTENT_W;
        qreal tallest = 0;
        for (const PdfBlock::Cell &c : block.cells) {
            const qreal w = weights > 0 ? c.weight * ReportPdf::CONTENT_W / weights : 0;
            const Placed &cell = kept(c.text, paint, w - 2 * CELL_AIR, !c.ltr);
            right -= w;
            tallest = std::max(tallest, cell.laid.height);
            cells.append({&cell, right + CELL_AIR, paint.pad});
        }
        const qreal blockH = tallest + 2 * paint.pad;
        const bool total = block.kind == PdfBlock::Kind::total;
        const bool tall = blockH + (total ? TOTAL_BEFORE : 0) > PAGE_ROOM;
        if (tall)
            startTall(0);
        else if (!(pageOpen && (y <= ReportPdf::MARGIN || paint.before + blockH + y <= ReportPdf::BOTTOM)))
            newPage();
        if (total) {
            y += TOTAL_BEFORE;
            rule(QRectF(ReportPdf::MARGIN, y, ReportPdf::CONTENT_W, paint.rule), DARK_RULE);
        }
        if (tall) {
            flow(cells, blockH);
        } else {
            for (const Piece &cell : cells)
                drawPlaced(*cell.placed, cell.x, y + cell.top);
            y += blockH;
        }
        if (!total) {
            rule(QRectF(ReportPdf::MARGIN, y - paint.rule, ReportPdf::CONTENT_W, paint.rule), RULE_GREY);
        }
        pageOpen = true;
    }

    // A block taller than a page starts where the page stands (after its space)
    // rather than on a page of its own: it runs over pages whatever it does.
    void startTall(qreal before)
    {
        if (!pageOpen)
            newPage();
        else if (y > ReportPdf::MARGIN)
            y = std::min(y + before, ReportPdf::BOTTOM);
    }

    // Draws a block taller than what is left of the page from y down: each page
    // takes the whole lines that fit, a line never cut across a page's bottom;
    // the rest continues at the top of the next page. y ends below the block.
    void flow(const QList<Piece> &pieces, qreal blockH)
    {
        QList<int> next(pieces.size(), 0); // each piece's first line not yet drawn
        const auto lineTop = [&](qsizetype i, int line) {
            return pieces[i].top + pieces[i].placed->lines->lineAt(line).y();
        };
        const auto lineCount = [&](qsizetype i) {
            return pieces[i].placed->lines ? pieces[i].placed->lines->lineCount() : 0;
        };
        qreal done = 0; // of the block's height, drawn on the pages before
        while (true) {
            const qreal room = ReportPdf::BOTTOM - y;
            qreal cut = done + room;
            if (cut < blockH) {
                // Up to the first line that would cross the page's bottom.
                for (qsizetype i = 0; i < pieces.size(); ++i) {
                    for (int l = next[i]; l < lineCount(i); ++l) {
                        const qreal top = lineTop(i, l);
                        if (top >= cut)
                            break;
                        const qreal bottom = top + pieces[i].placed->lines->lineAt(l).height();
                        if (bottom > cut) {
                            cut = top;
                            break;
                        }
                    }
                }
                if (cut <= done) {
                    if (y > ReportPdf::MARGIN) { // not one line fits below what stands here
                        newPage();
                        continue;
                    }
                    cut = done + room; // a single line taller than a page: drawn as it comes
                }
            } else {
                cut = blockH;
            }
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                const Placed &placed = *pieces[i].placed;
                for (; next[i] < lineCount(i) && lineTop(i, next[i]) < cut; ++next[i]) {
                    drawLine(p, glyphs, placed.lines->lineAt(next[i]), placed.lines->text(),
                             QPointF(pieces[i].x, y - done + pieces[i].top), placed.laid.color);
                }
            }
            y += cut - done;
            done = cut;
            if (done >= blockH)
                return;
            newPage();
        }
    }

    // The first page is begun by the painter itself.
    void newPage()
    {
        if (begun) {
            endPage();
            writer.newPage();
        }
        begun = true;
        y = ReportPdf::MARGIN;
    }

    // Writes what the page holds back: its glyphs, then its rules, each ink's
    // under one setting of the ink. Each rule is filled on its own: a reader
    // snaps a lone thin rectangle to whole pixels, and would blur the same
    // rules filled as one path.
    void endPage()
    {
        glyphs.send();
        for (auto &[ink, rects] : rules) {
            if (rects.isEmpty())
                continue;
            p.setPen(Qt::NoPen);
            p.setBrush(ReportPdf::uiColor(ink));
            for (const QRectF &rect : rects)
                p.drawRect(rect);
            rects.clear();
        }
    }

private:
    void drawPlaced(const Placed &placed, qreal x, qreal y)
    {
        if (!placed.lines)
            return;
        const QString text = placed.lines->text();
        for (int i = 0; i < placed.lines->lineCount(); ++i)
            drawLine(p, glyphs, placed.lines->lineAt(i), text, QPointF(x, y), placed.laid.color);
    }

    // A row's rule, drawn with the others of its ink when the page ends: the rules
    // stand in the rows' padding, clear of every glyph, so the order they are
    // drawn in does not show.
    void rule(const QRectF &rect, quint32 ink)
    {
        for (auto &[held, rects] : rules) {
            if (held == ink) {
                rects.append(rect);
                return;
            }
        }
        rules.append({ink, {rect}});
    }

    // The layout of a text in a paint's font and ink, laid out once per document:
    // a column's head, an account's name, a date or a figure that comes again is
    // drawn from the glyphs it was shaped into the first time.
    const Placed &kept(const QString &text, const PdfPaint &paint, qreal width, bool rtl)
    {
        const PdfFace &f = face(paint);
        const QRgb ink = paint.ink;
        LaidKey key{text, f.font, ink, std::max<qreal>(1, std::floor(width)), rtl};
        auto found = laid.find(key);
        if (found == laid.end())
            found = laid.emplace(std::move(key), place(text, f, ReportPdf::uiColor(ink), width, rtl, &writer)).first;
        return found->second;
    }

    // The font of a paint, made once per document.
    const PdfFace &face(const PdfPaint &paint)
    {
        const QPair<qreal, qreal> key(paint.size, paint.weight);
        auto found = faces.find(key);
        if (found == faces.end())
            found = faces.emplace(key, faceFor(pdfFont(paint), &writer)).first;
        return found->second;
    }

    // A long report of texts that never repeat would keep every layout to its end:
    // past this many, the kept ones are let go (between blocks, while none is
    // drawn) and the next texts start afresh.
    void forgetIfFull()
    {
        if (laid.size() >= KEPT_LAYOUTS)
            laid.clear();
    }
    static constexpr size_t KEPT_LAYOUTS = 1000;

    QPdfWriter &writer;
    QPainter &p;
    GlyphBatch glyphs{p};
    QList<std::pair<quint32, QList<QRectF>>> rules; // by ink, in the order each was first drawn
    std::map<QPair<qreal, qreal>, PdfFace> faces;
    std::unordered_map<LaidKey, Placed, LaidKeyHash> laid; // its entries stay where they are as it grows
    qreal y = ReportPdf::MARGIN;
    bool pageOpen = false;
    bool begun = false;
};

} // namespace

QColor ReportPdf::uiColor(quint32 argb)
{
    return QColor::fromRgbF(((argb >> 16) & 0xFF) / 255.f, ((argb >> 8) & 0xFF) / 255.f, (argb & 0xFF) / 255.f,
                            ((argb >> 24) & 0xFF) / 255.f);
}

ReportPdf::Laid ReportPdf::layout(const QString &text, const QFont &font, const QColor &color, qreal width,
                                        bool rtl, const QPaintDevice *device)
{
    return place(text, faceFor(font, device), color, width, rtl, device).laid;
}

Task<QByteArray> ReportPdf::renderInPool(PdfReport report)
{
    RubikFont::registerFont(); // the font database is filled here, before the pool reads it
    return Async::runInPool([report = std::move(report)] { return render(report); });
}

QString ReportPdf::titleOf(const PdfReport &report)
{
    for (const PdfBlock &block : report.blocks) {
        if (!block.isRow && block.style == PdfBlock::Style::title && !block.text.isEmpty())
            return block.text;
    }
    const QString name = report.fileName;
    return name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

QByteArray ReportPdf::render(const PdfReport &report)
{
    RubikFont::registerFont();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(PAGE_W, PAGE_H), QPageSize::Point, QStringLiteral("A4")));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72); // one unit a point
        // A reader's window, its list of open files and the desktop's search name
        // the report by its title and tell which program drew it.
        writer.setTitle(titleOf(report));
        writer.setCreator(QStringLiteral("Pelvo"));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        painter.setRenderHint(QPainter::TextAntialiasing);
        PdfWalk walk(writer, painter);
        for (const PdfBlock &block : report.blocks) {
            if (block.isRow)
                walk.row(block);
            else
                walk.text(block);
        }
        walk.endPage();
        painter.end();
    }
    buffer.close();
    return bytes;
}
