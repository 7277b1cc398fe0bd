#include "tests/server/DemoPdf.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QtEndian>

#include <algorithm>

// Outside any namespace, where the resources' initialiser is declared; they live in
// a static library.
static void demoPdfResources()
{
    Q_INIT_RESOURCE(demofonts);
}

namespace {

// ---- The font ----

// What the pages need of the bundled TrueType font: its bytes, the glyph of a
// character (its cmap) and each glyph's advance (its hmtx), in font units.
struct PdfFace
{
    QByteArray bytes;
    QByteArray packed; // the bytes deflated, as the file carries them
    int unitsPerEm = 1000;
    int ascent = 800;
    int descent = -200;
    int box[4] = {0, -200, 1000, 800};
    QList<quint16> advances;
    QHash<char32_t, quint16> glyphs;

    quint16 glyphOf(char32_t c) const { return glyphs.value(c, 0); }
    // The advance of a glyph in thousandths of the font size.
    double width(quint16 glyph) const
    {
        if (advances.isEmpty())
            return 500;
        return advances.at(std::min<qsizetype>(glyph, advances.size() - 1)) * 1000.0 / unitsPerEm;
    }
};

quint16 pdfU16(const QByteArray &b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}

qint16 pdfS16(const QByteArray &b, qsizetype at)
{
    return qint16(pdfU16(b, at));
}

quint32 pdfU32(const QByteArray &b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}

// Reads the format-4 subtable of the Windows Unicode cmap (the BMP, which holds
// Hebrew, Latin, the digits and the shekel sign).
void pdfReadCmap(PdfFace &face, qsizetype cmap)
{
    const QByteArray &b = face.bytes;
    const int count = pdfU16(b, cmap + 2);
    qsizetype table = -1;
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = cmap + 4 + i * 8;
        const quint16 platform = pdfU16(b, rec);
        const quint16 encoding = pdfU16(b, rec + 2);
        const qsizetype at = cmap + pdfU32(b, rec + 4);
        if (pdfU16(b, at) == 4 && ((platform == 3 && encoding == 1) || (platform == 0 && table < 0)))
            table = at;
    }
    if (table < 0)
        return;
    const int segments = pdfU16(b, table + 6) / 2;
    const qsizetype ends = table + 14;
    const qsizetype starts = ends + segments * 2 + 2;
    const qsizetype deltas = starts + segments * 2;
    const qsizetype offsets = deltas + segments * 2;
    for (int s = 0; s < segments; ++s) {
        const quint16 end = pdfU16(b, ends + s * 2);
        const quint16 start = pdfU16(b, starts + s * 2);
        const quint16 delta = pdfU16(b, deltas + s * 2);
        const quint16 offset = pdfU16(b, offsets + s * 2);
        for (quint32 c = start; c <= end && c != 0xFFFF; ++c) {
            quint16 glyph = 0;
            if (offset == 0) {
                glyph = quint16(c + delta);
            } else {
                const qsizetype at = offsets + s * 2 + offset + (c - start) * 2;
                glyph = pdfU16(b, at);
                if (glyph != 0)
                    glyph = quint16(glyph + delta);
            }
            if (glyph != 0)
                face.glyphs.insert(char32_t(c), glyph);
        }
    }
}

PdfFace pdfLoadFace()
{
    demoPdfResources();
    PdfFace face;
    QFile file(QStringLiteral(":/demofonts/Rubik_400Regular.ttf"));
    if (!file.open(QIODevice::ReadOnly))
        return face;
    face.bytes = file.readAll();
    const QByteArray &b = face.bytes;
    QHash<QByteArray, qsizetype> tables;
    const int count = pdfU16(b, 4);
    for (int i = 0; i < count; ++i)
        tables.insert(b.mid(12 + i * 16, 4), pdfU32(b, 12 + i * 16 + 8));
    if (!tables.contains("head") || !tables.contains("hhea") || !tables.contains("hmtx") || !tables.contains("cmap")) {
        face.bytes.clear();
        return face;
    }
    const qsizetype head = tables.value("head");
    face.unitsPerEm = std::max<int>(16, pdfU16(b, head + 18));
    for (int i = 0; i < 4; ++i)
        face.box[i] = pdfS16(b, head + 36 + i * 2) * 1000 / face.unitsPerEm;
    const qsizetype hhea = tables.value("hhea");
    face.ascent = pdfS16(b, hhea + 4) * 1000 / face.unitsPerEm;
    face.descent = pdfS16(b, hhea + 6) * 1000 / face.unitsPerEm;
    const int metrics = pdfU16(b, hhea + 34);
    const qsizetype hmtx = tables.value("hmtx");
    for (int i = 0; i < metrics; ++i)
        face.advances.append(pdfU16(b, hmtx + i * 4));
    pdfReadCmap(face, tables.value("cmap"));
    // qCompress puts the length before the zlib stream; the file takes the stream.
    face.packed = qCompress(face.bytes, 9).mid(4);
    return face;
}

const PdfFace &pdfFace()
{
    static const PdfFace FACE = pdfLoadFace();
    return FACE;
}

// ---- Right to left ----

enum class PdfClass { strongLeft, strongRight, number, neutral };

bool pdfHebrew(char32_t c)
{
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F) || c == 0x200F;
}

// Marks that steer the direction and draw nothing.
bool pdfControl(char32_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool pdfDigit(char32_t c)
{
    return c >= u'0' && c <= u'9';
}

// The classes of a line's characters, a number's own signs taken into it: a point,
// comma, colon or slash between digits, and a sign, currency or percent next to one.
QList<PdfClass> pdfClasses(const QList<char32_t> &text)
{
    QList<PdfClass> out;
    for (char32_t c : text) {
        if (pdfHebrew(c))
            out.append(PdfClass::strongRight);
        else if (pdfDigit(c))
            out.append(PdfClass::number);
        else if (c == 0x200E || QChar::isLetter(c))
            out.append(PdfClass::strongLeft);
        else
            out.append(PdfClass::neutral);
    }
    const auto is = [&](qsizetype i, PdfClass k) { return i >= 0 && i < out.size() && out[i] == k; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if ((c == u'.' || c == u',' || c == u':' || c == u'/') && is(i - 1, PdfClass::number) && i + 1 < text.size()
            && pdfDigit(text[i + 1]))
            out[i] = PdfClass::number;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char32_t c = text[i];
            const bool sign = c == u'-' || c == u'+' || c == u'%' || c == 0x20AA || c == u'$' || c == 0x20AC || c == 0x2212;
            if (sign && out[i] == PdfClass::neutral && (is(i - 1, PdfClass::number) || is(i + 1, PdfClass::number)))
                out[i] = PdfClass::number;
        }
    }
    return out;
}

char32_t pdfMirrored(char32_t c)
{
    switch (c) {
    case u'(': return u')';
    case u')': return u'(';
    case u'[': return u']';
    case u']': return u'[';
    case u'{': return u'}';
    case u'}': return u'{';
    case u'<': return u'>';
    case u'>': return u'<';
    default: return c;
    }
}

// A line laid out: its characters in the order written, each with the glyph it is
// drawn with and where it starts from the line's visual left, in thousandths of the
// font size; and the line's width and direction.
struct PdfLine
{
    QList<char32_t> chars;
    QList<qsizetype> order; // the characters from the visual left
    QList<char32_t> drawn;  // the character each shows: a bracket mirrored right to left
    QList<quint16> glyphs;
    QList<double> at;
    double width = 0;
    bool rightToLeft = false;
};

PdfLine pdfLayout(const QString &text)
{
    const PdfFace &face = pdfFace();
    PdfLine line;
    for (char32_t c : text.toUcs4())
        line.chars.append(c == u'\t' || c == u'\n' ? char32_t(u' ') : c);
    const QList<PdfClass> classes = pdfClasses(line.chars);
    line.rightToLeft = std::find(classes.cbegin(), classes.cend(), PdfClass::strongRight) != classes.cend();
    const qsizetype n = line.chars.size();
    // Embedding levels: a right-to-left line is at 1, its left-to-right words and
    // its numbers at 2; a character between two of one side takes that side (a
    // number counts as right-to-left there), else the line's.
    QList<int> levels(n, 0);
    if (line.rightToLeft) {
        const auto side = [&](qsizetype i) -> int { // 1 right, 2 left, 0 neutral
            switch (classes[i]) {
            case PdfClass::strongRight:
            case PdfClass::number: return 1;
            case PdfClass::strongLeft: return 2;
            case PdfClass::neutral: return 0;
            }
            return 0;
        };
        for (qsizetype i = 0; i < n; ++i) {
            if (classes[i] == PdfClass::strongRight)
                levels[i] = 1;
            else if (classes[i] != PdfClass::neutral)
                levels[i] = 2;
        }
        for (qsizetype i = 0; i < n;) {
            if (classes[i] != PdfClass::neutral) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < n && classes[j] == PdfClass::neutral)
                ++j;
            const int before = i > 0 ? side(i - 1) : 1;
            const int after = j < n ? side(j) : 1;
            for (qsizetype k = i; k < j; ++k)
                levels[k] = before == after ? before : 1;
            i = j;
        }
    }
    // The visual order: reverse each run at level 2 and up, then at level 1 and up.
    QList<qsizetype> order(n);
    for (qsizetype i = 0; i < n; ++i)
        order[i] = i;
    for (int level = 2; level >= 1; --level) {
        for (qsizetype i = 0; i < n;) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < n && levels[order[j]] >= level)
                ++j;
            std::reverse(order.begin() + i, order.begin() + j);
            i = j;
        }
    }
    line.glyphs.resize(n);
    line.drawn.resize(n);
    line.at.resize(n);
    double x = 0;
    for (qsizetype v = 0; v < n; ++v) {
        const qsizetype i = order[v];
        char32_t c = line.chars[i];
        if (levels[i] % 2 == 1)
            c = pdfMirrored(c);
        const quint16 glyph = pdfControl(c) ? 0 : face.glyphOf(c);
        line.glyphs[i] = glyph;
        line.drawn[i] = c;
        line.at[i] = x;
        if (!pdfControl(c))
            x += face.width(glyph);
    }
    line.width = x;
    line.order = order;
    return line;
}

// ---- The file ----

constexpr double PDF_WIDTH = 595;
constexpr double PDF_HEIGHT = 842;
constexpr double PDF_MARGIN = 56;

QByteArray pdfNumber(double v)
{
    return QByteArray::number(v, 'f', 2);
}

QByteArray pdfHex(quint32 v, int digits)
{
    return QByteArray::number(v, 16).toUpper().rightJustified(digits, '0');
}

// The pages' drawing, and the glyphs they used with the character each stands for.
struct PdfPages
{
    QList<QByteArray> streams;
    QMap<quint16, char32_t> used;
    QByteArray page;

    // Draws a line with its visual left at x and its baseline at y.
    void text(const PdfLine &line, double x, double y, double size, double grey)
    {
        page += pdfNumber(grey) + ' ' + pdfNumber(grey) + ' ' + pdfNumber(grey + 0.02) + " rg BT /F1 " + pdfNumber(size)
                + " Tf\n";
        // One run of glyphs from the line's visual left, as readers expect a page's
        // text: they put a right-to-left line back in the order it was written.
        QByteArray run;
        for (const qsizetype i : line.order) {
            if (pdfControl(line.chars[i]))
                continue;
            const quint16 glyph = line.glyphs[i];
            // A glyph stands for the character it shows (a bracket mirrored right to
            // left for the other one): readers mirror it back as they reorder the line.
            if (glyph != 0 && !used.contains(glyph))
                used.insert(glyph, line.drawn[i]);
            run += pdfHex(glyph, 4);
        }
        page += "1 0 0 1 " + pdfNumber(x) + ' ' + pdfNumber(y) + " Tm <" + run + "> Tj\n";
        page += "ET\n";
    }

    void rule(double y, double grey)
    {
        page += pdfNumber(grey) + " G 0.6 w " + pdfNumber(PDF_MARGIN) + ' ' + pdfNumber(y) + " m "
                + pdfNumber(PDF_WIDTH - PDF_MARGIN) + ' ' + pdfNumber(y) + " l S\n";
    }

    void next()
    {
        streams.append(page);
        page.clear();
    }
};

// Where a line starts: a right-to-left one ends at the right margin.
double pdfStart(const PdfLine &line, double size)
{
    return line.rightToLeft ? PDF_WIDTH - PDF_MARGIN - line.width * size / 1000 : PDF_MARGIN;
}

QByteArray pdfToUnicode(const QMap<quint16, char32_t> &used)
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    QList<std::pair<quint16, char32_t>> pairs;
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        pairs.append({it.key(), it.value()});
    for (qsizetype from = 0; from < pairs.size(); from += 100) {
        const qsizetype to = std::min<qsizetype>(pairs.size(), from + 100);
        map += QByteArray::number(to - from) + " beginbfchar\n";
        for (qsizetype i = from; i < to; ++i) {
            const QString unit = QString::fromUcs4(&pairs[i].second, 1);
            QByteArray utf16;
            for (QChar c : unit)
                utf16 += pdfHex(c.unicode(), 4);
            map += '<' + pdfHex(pairs[i].first, 4) + "> <" + utf16 + ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return map;
}

QByteArray pdfStream(const QByteArray &data, const QByteArray &extra = QByteArray())
{
    const QByteArray packed = qCompress(data, 6).mid(4);
    return "<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode" + extra + " >>\nstream\n" + packed
           + "\nendstream";
}

} // namespace

void DemoPdf::title(const QString &text)
{
    items.append({Kind::title, text, QString()});
}

void DemoPdf::line(const QString &text)
{
    items.append({Kind::line, text, QString()});
}

void DemoPdf::heading(const QString &text)
{
    items.append({Kind::heading, text, QString()});
}

void DemoPdf::row(const QString &label, const QString &value, bool strong)
{
    items.append({strong ? Kind::strong : Kind::row, label, value});
}

void DemoPdf::note(const QString &text)
{
    items.append({Kind::note, text, QString()});
}

QByteArray DemoPdf::sample(const QStringList &lines)
{
    DemoPdf pdf;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0)
            pdf.title(lines.at(i));
        else
            pdf.line(lines.at(i));
    }
    return pdf.finish();
}

QByteArray DemoPdf::finish() const
{
    const PdfFace &face = pdfFace();
    PdfPages pages;
    double y = PDF_HEIGHT - PDF_MARGIN;
    const double ink = 0.13;
    for (const Item &item : items) {
        const double size = item.kind == Kind::title     ? 20
                            : item.kind == Kind::heading ? 13
                            : item.kind == Kind::strong  ? 12.5
                            : item.kind == Kind::note    ? 9
                                                         : 11;
        const double height = item.kind == Kind::title     ? 34
                              : item.kind == Kind::heading ? 28
                              : item.kind == Kind::strong  ? 26
                              : item.kind == Kind::note    ? 15
                                                           : 18;
        if (y - height < PDF_MARGIN) {
            pages.next();
            y = PDF_HEIGHT - PDF_MARGIN;
        }
        y -= height;
        const PdfLine text = pdfLayout(item.text);
        const double grey = item.kind == Kind::note ? 0.45 : ink;
        if (item.kind == Kind::strong)
            pages.rule(y + size + 6, 0.55);
        if (item.kind == Kind::row || item.kind == Kind::strong) {
            // The label at the line's start, the value at its end; drawn from the
            // page's left, as readers take a line.
            const PdfLine value = pdfLayout(item.value);
            const double valueAt = text.rightToLeft ? PDF_MARGIN : PDF_WIDTH - PDF_MARGIN - value.width * size / 1000;
            if (text.rightToLeft)
                pages.text(value, valueAt, y, size, grey);
            pages.text(text, pdfStart(text, size), y, size, grey);
            if (!text.rightToLeft)
                pages.text(value, valueAt, y, size, grey);
        } else {
            pages.text(text, pdfStart(text, size), y, size, grey);
        }
        if (item.kind == Kind::heading)
            pages.rule(y - 6, 0.75);
    }
    pages.next();

    // The objects: the catalogue, the page tree, the font's five, then each page
    // with its drawing.
    QList<QByteArray> objects(7);
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    QByteArray widths;
    for (auto it = pages.used.cbegin(); it != pages.used.cend(); ++it)
        widths += QByteArray::number(it.key()) + " [" + pdfNumber(face.width(it.key())) + "] ";
    objects[2] = "<< /Type /Font /Subtype /Type0 /BaseFont /Rubik-Regular /Encoding /Identity-H "
                 "/DescendantFonts [4 0 R] /ToUnicode 7 0 R >>";
    objects[3] = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Rubik-Regular "
                 "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                 "/FontDescriptor 5 0 R /CIDToGIDMap /Identity /DW 500 /W [" + widths + "] >>";
    objects[4] = "<< /Type /FontDescriptor /FontName /Rubik-Regular /Flags 32 /FontBBox [" + QByteArray::number(face.box[0])
                 + ' ' + QByteArray::number(face.box[1]) + ' ' + QByteArray::number(face.box[2]) + ' '
                 + QByteArray::number(face.box[3]) + "] /ItalicAngle 0 /Ascent " + QByteArray::number(face.ascent)
                 + " /Descent " + QByteArray::number(face.descent) + " /CapHeight " + QByteArray::number(face.ascent * 7 / 10)
                 + " /StemV 80 /FontFile2 6 0 R >>";
    objects[5] = "<< /Length " + QByteArray::number(face.packed.size()) + " /Length1 " + QByteArray::number(face.bytes.size())
                 + " /Filter /FlateDecode >>\nstream\n" + face.packed + "\nendstream";
    objects[6] = pdfStream(pdfToUnicode(pages.used));
    QByteArray kids;
    for (qsizetype i = 0; i < pages.streams.size(); ++i) {
        const qsizetype page = objects.size() + 1;
        kids += QByteArray::number(page) + " 0 R ";
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                       "/Contents " + QByteArray::number(page + 1) + " 0 R >>");
        objects.append(pdfStream(pages.streams.at(i)));
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.streams.size()) + " >>";

    return assemble(objects);
}

QByteArray DemoPdf::assemble(const QList<QByteArray> &objects, const QByteArray &trailer)
{
    // The comment of high bytes tells a reader the file is binary.
    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype at : offsets)
        pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R"
           + (trailer.isEmpty() ? QByteArray() : " " + trailer) + " >>\nstartxref\n" + QByteArray::number(xref)
           + "\n%%EOF\n";
    return pdf;
}
