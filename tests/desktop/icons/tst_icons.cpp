// The path-data reader, the icon catalogue and the icon painter; also writes a
// sheet of every icon per language and appearance under <build>/shots/viewkit.

#include "Desktop/Icons/MIcon.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"
#include "Shared/SvgPath.h"
#include "Shared/SvgReader.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

// A path as text: "M x y", "L x y" and "C x1 y1 x2 y2 x y", numbers to 3 decimals.
QString describe(const QPainterPath &path)
{
    // Rounding before printing keeps the small errors of curve arithmetic out of the text: 0.66667
    // comes out as 0.667. A result of zero is replaced by a plain 0 because rounding a tiny
    // negative leaves -0, which would print with its sign and miss the expected "0".
    const auto n = [](qreal v) {
        const qreal r = std::round(v * 1000) / 1000;
        return QString::number(r == 0 ? 0 : r, 'g', 8);
    };
    QStringList out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out << QStringLiteral("M ") + n(e.x) + u' ' + n(e.y);
            break;
        case QPainterPath::LineToElement:
            out << QStringLiteral("L ") + n(e.x) + u' ' + n(e.y);
            break;
        // QPainterPath stores a curve as three elements: this one holds the first control point,
        // and the two data elements after it hold the second control point and the end.
        case QPainterPath::CurveToElement: {
            QString c = QStringLiteral("C ") + n(e.x) + u' ' + n(e.y);
            // Takes the curve's data elements here and moves i past them, so the outer loop goes
            // on at the next segment. The bound keeps a curve cut short at the end of the path
            // from reading past it.
            for (int k = 1; k <= 2 && i + 1 < path.elementCount(); ++k) {
                const QPainterPath::Element d = path.elementAt(++i);
                c += u' ' + n(d.x) + u' ' + n(d.y);
            }
            out << c;
            break;
        }
        // Reached only by a data element that follows no curve start. No expected text contains
        // "?", so such a path fails its comparison.
        case QPainterPath::CurveToDataElement:
            out << QStringLiteral("?");
            break;
        }
    }
    // An empty path gives an empty string, which is what the rows for unreadable texts expect.
    return out.join(u' ');
}

// True for an empty path as well. One NaN or infinite coordinate is enough to make it false.
bool allFinite(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
    }
    return true;
}

// Which texts an icon must carry: Stroke has paths and no fills, StrokeAndFill has both, and Fill
// has exactly one fill text and no paths. catalogueMatchesDesign() holds the catalogue to this.
enum class Kind { Stroke, StrokeAndFill, Fill };

// One expected catalogue entry, written out apart from Icons so that a change there shows up as a
// difference here.
struct IconRow
{
    // The key for byName(), and the message printed when a check on this row fails.
    const char *name;
    Kind kind;
    // In units of the 24-unit box, not pixels; 0 in the Fill rows, which have no line to draw.
    qreal width;
    // The icon points along the reading direction, so it is turned round in some languages; see
    // mirrorFollowsLanguage().
    bool mirror;
    // Set in the Fill rows except TitleOverview, whose different fill rule fillRules() checks.
    bool solid;
};

// The catalogue as the design lists it: kind, stroke width and flags of each icon.
const IconRow DESIGN[] = {
    {"Barcode", Kind::Stroke, 1.6, false, false},
    {"Gear", Kind::Stroke, 1.7, false, false},
    {"TypeTaxReceipt", Kind::Stroke, 1.75, false, false},
    {"TypeTaxInvoice", Kind::Stroke, 1.75, false, false},
    {"TypeReceipt", Kind::Stroke, 1.75, false, false},
    {"TypeQuote", Kind::Stroke, 1.75, false, false},
    {"TypeOrder", Kind::Stroke, 1.75, false, false},
    {"TypeDelivery", Kind::Stroke, 1.75, false, false},
    {"TypeOther", Kind::Stroke, 1.75, false, false},
    {"Home", Kind::Stroke, 1.75, false, false},
    {"People", Kind::Stroke, 1.75, false, false},
    {"Bell", Kind::Stroke, 1.75, false, false},
    {"Opened", Kind::Stroke, 1.75, false, false},
    {"Client", Kind::Stroke, 1.8, false, false},
    {"Mail", Kind::Stroke, 1.8, false, false},
    {"Send", Kind::Stroke, 1.8, false, false},
    {"Copy", Kind::Stroke, 1.8, false, false},
    {"Join", Kind::Stroke, 1.8, false, false},
    {"Check", Kind::Stroke, 1.8, false, false},
    {"Camera", Kind::Stroke, 1.8, false, false},
    {"DocFile", Kind::Stroke, 1.8, false, false},
    {"CheckCircle", Kind::Stroke, 1.8, false, false},
    {"Trash", Kind::Stroke, 1.8, false, false},
    {"Edit", Kind::Stroke, 1.8, false, false},
    {"Lock", Kind::Stroke, 1.8, false, false},
    {"Ledger", Kind::Stroke, 1.8, false, false},
    {"Play", Kind::Stroke, 1.8, false, false},
    {"Glint", Kind::Stroke, 1.8, false, false},
    {"Link", Kind::Stroke, 1.8, false, false},
    {"Calendar", Kind::Stroke, 1.8, false, false},
    {"Wallet", Kind::Stroke, 1.8, false, false},
    {"Sliders", Kind::Stroke, 1.8, false, false},
    {"Clock", Kind::Stroke, 1.8, false, false},
    {"Hash", Kind::Stroke, 1.8, false, false},
    {"Payroll", Kind::Stroke, 1.8, false, false},
    {"Bank", Kind::Stroke, 1.8, false, false},
    {"Building", Kind::Stroke, 1.8, false, false},
    {"Layers", Kind::Stroke, 1.8, false, false},
    {"Key", Kind::Stroke, 1.8, false, false},
    {"Swap", Kind::Stroke, 1.8, false, false},
    {"Receipt", Kind::Stroke, 1.8, false, false},
    {"Scale", Kind::Stroke, 1.8, false, false},
    {"ItemLines", Kind::Stroke, 1.8, false, false},
    {"Eye", Kind::Stroke, 1.8, false, false},
    {"Folder", Kind::Stroke, 1.8, false, false},
    {"Bag", Kind::Stroke, 1.8, false, false},
    {"Briefcase", Kind::Stroke, 1.8, false, false},
    {"Calculator", Kind::Stroke, 1.8, false, false},
    {"AddOns", Kind::Stroke, 1.8, false, false},
    {"Bolt", Kind::Stroke, 1.8, false, false},
    {"DocCancel", Kind::Stroke, 1.8, false, false},
    {"DocPlus", Kind::Stroke, 1.8, false, false},
    {"Info", Kind::Stroke, 1.8, false, false},
    {"Alert", Kind::Stroke, 1.8, false, false},
    {"Warn", Kind::Stroke, 1.8, false, false},
    {"Upload", Kind::Stroke, 1.8, false, false},
    {"ImportTray", Kind::Stroke, 1.8, false, false},
    {"Box", Kind::Stroke, 1.8, false, false},
    {"Share", Kind::Stroke, 1.8, false, false},
    {"Truck", Kind::Stroke, 1.8, true, false},
    {"Refresh", Kind::Stroke, 1.9, false, false},
    {"Chart", Kind::Stroke, 1.9, false, false},
    {"Percent", Kind::Stroke, 1.9, false, false},
    {"Download", Kind::Stroke, 1.9, false, false},
    {"DiCredit", Kind::Stroke, 2.0, false, false},
    {"Search", Kind::Stroke, 2.0, false, false},
    {"Close", Kind::Stroke, 2.0, false, false},
    {"OpenOut", Kind::Stroke, 2.0, false, false},
    {"QuoteYes", Kind::Stroke, 2.0, false, false},
    {"QuoteNo", Kind::Stroke, 2.0, false, false},
    {"Chevron", Kind::Stroke, 2.2, false, false},
    {"Plus", Kind::Stroke, 2.2, false, false},
    {"BxExt", Kind::Stroke, 2.2, false, false},
    {"ChevronForward", Kind::Stroke, 2.2, true, false},
    {"BackChevron", Kind::Stroke, 2.2, true, false},
    {"BxSwap", Kind::Stroke, 2.3, false, false},
    {"BxHash", Kind::Stroke, 2.3, false, false},
    {"BxLink", Kind::Stroke, 2.3, false, false},
    {"BxRefresh", Kind::Stroke, 2.3, false, false},
    {"BxSave", Kind::Stroke, 2.3, false, false},
    {"Docs", Kind::StrokeAndFill, 1.75, false, false},
    {"SuggestDoc", Kind::StrokeAndFill, 1.75, false, false},
    {"MailBack", Kind::StrokeAndFill, 1.75, false, false},
    {"BxBag", Kind::StrokeAndFill, 2.0, false, false},
    {"BxLock", Kind::StrokeAndFill, 2.2, false, false},
    {"BxDownload", Kind::StrokeAndFill, 2.3, false, false},
    {"WhatsApp", Kind::Fill, 0.0, false, true},
    {"AiPlug", Kind::Fill, 0.0, false, true},
    {"AiSpark", Kind::Fill, 0.0, false, true},
    {"AiChat", Kind::Fill, 0.0, false, true},
    {"OpenFilled", Kind::Fill, 0.0, false, true},
    {"BxGov", Kind::Fill, 0.0, false, true},
    {"BxClock", Kind::Fill, 0.0, false, true},
    {"BxDoor", Kind::Fill, 0.0, false, true},
    {"BxMinus", Kind::Fill, 0.0, false, true},
    {"BxCheck", Kind::Fill, 0.0, false, true},
    {"BxDoc", Kind::Fill, 0.0, false, true},
    {"BxFolder", Kind::Fill, 0.0, false, true},
    {"BxTree", Kind::Fill, 0.0, false, true},
    {"BxCal", Kind::Fill, 0.0, false, true},
    {"BxCalc", Kind::Fill, 0.0, false, true},
    {"BxEye", Kind::Fill, 0.0, false, true},
    {"BxReceipt", Kind::Fill, 0.0, false, true},
    {"BxChart", Kind::Fill, 0.0, false, true},
    {"BxWallet", Kind::Fill, 0.0, false, true},
    {"BxPercent", Kind::Fill, 0.0, false, true},
    {"BxBook", Kind::Fill, 0.0, false, true},
    {"BxCloud", Kind::Fill, 0.0, false, true},
    {"BxTable", Kind::Fill, 0.0, false, true},
    {"BxSpark", Kind::Fill, 0.0, false, true},
    {"BxPerson", Kind::Fill, 0.0, false, true},
    {"BxPhone", Kind::Fill, 0.0, false, true},
    {"BxChat", Kind::Fill, 0.0, false, true},
    {"BxMobile", Kind::Fill, 0.0, false, true},
    {"BxLaptop", Kind::Fill, 0.0, false, true},
    {"BxStore", Kind::Fill, 0.0, false, true},
    {"BxPin", Kind::Fill, 0.0, false, true},
    {"BxBank", Kind::Fill, 0.0, false, true},
    {"BxIdCard", Kind::Fill, 0.0, false, true},
    {"TitleRentals", Kind::Fill, 0.0, false, true},
    {"BxHouse", Kind::Fill, 0.0, false, true},
    {"TitleCases", Kind::Fill, 0.0, false, true},
    {"PlaySolid", Kind::Fill, 0.0, false, true},
    {"StopSolid", Kind::Fill, 0.0, false, true},
    {"TitleClients", Kind::Fill, 0.0, false, true},
    {"TitleDocs", Kind::Fill, 0.0, false, true},
    {"TitleOverview", Kind::Fill, 0.0, false, false},
    {"Circle", Kind::Stroke, 1.6, false, false},
    {"RadioOn", Kind::StrokeAndFill, 1.6, false, false},
};

// Walks the catalogue from the start and gives the first entry of that name, or null when there is
// none, so callers check the result before using it. The pointer is the catalogue's own and is not
// to be deleted.
const IconDef *byName(const QString &name)
{
    for (const auto &[n, def] : Icons::all())
        if (n == name)
            return def;
    return nullptr;
}

// An icon painted on a clear square image.
QImage paintIcon(const IconDef &icon, int size, bool filled = false)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. The tests read alpha as ink, so the image has to start
    // fully clear.
    image.fill(Qt::transparent);
    QPainter p(&image);
    Icon{icon, qreal(size), Qt::black, filled}.paint(p, QPointF(0, 0));
    return image;
}

// Whether the pixel at design point (x, y) of a 24-unit box drawn at size is inked.
bool inkAt(const QImage &image, qreal x, qreal y)
{
    // Pixels per design unit. At size 96 it is 4, so design point (12, 5) is read at pixel (48,
    // 20); the fraction is cut off, not rounded.
    const qreal k = image.width() / 24.0;
    // More than half covered counts as ink, so a faint antialiased edge does not.
    return qAlpha(image.pixel(int(x * k), int(y * k))) > 127;
}

} // namespace

// Qt Test finds the slots by name: a slot X_data() builds the table for X(), which then runs once
// per row. initTestCase() runs once before the tests, and cleanup() after each test function or
// row, also when a check in it failed.
class TestIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void number_data();
    void number();
    void parse_data();
    void parse();
    void readTo_data();
    void readTo();
    void arcs_data();
    void arcs();
    void malformedNeverCrashes();
    void longTextIsBounded();
    void catalogueMatchesDesign();
    void catalogueTextsReadWhole();
    void iconDefEquality();
    void lineWidth();
    void mirrorFollowsLanguage_data();
    void mirrorFollowsLanguage();
    void fillRules();
    void iconWidget();
    void sheets();
};

void TestIcons::initTestCase()
{
    RubikFont::registerFont();
}

void TestIcons::cleanup()
{
    // Language and appearance are shared by the whole process, and some tests change them and
    // leave at the first failed check. Restoring both here keeps one test's setting from reaching
    // the next.
    LookShots::useLang(QStringLiteral("he"));
    Theme::shared().setChoice(QStringLiteral("light"));
}

// Each row gives a text, whether a number can be read at its start, its value, and where the
// reader must then stand. The cursor matters as much as the value, since path data packs numbers
// together and the next read starts there.
void TestIcons::number_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("cursor");

    QTest::newRow("integer") << QByteArray("5") << true << 5.0 << 1;
    QTest::newRow("trailing point") << QByteArray("5.") << true << 5.0 << 2;
    QTest::newRow("leading point") << QByteArray(".5") << true << 0.5 << 2;
    QTest::newRow("negative leading point") << QByteArray("-.5") << true << -0.5 << 3;
    QTest::newRow("plus sign") << QByteArray("+3") << true << 3.0 << 2;
    // Three separators and one digit are consumed, which leaves the cursor at 4.
    QTest::newRow("separators first") << QByteArray(" ,\t7") << true << 7.0 << 4;
    // A number holds one point at most, so ".6.6" is two numbers: the first read takes 0.6 and
    // stops at 2, before the second point.
    QTest::newRow("second point ends it") << QByteArray(".6.6") << true << 0.6 << 2;
    QTest::newRow("sign ends it") << QByteArray("0-21.0") << true << 0.0 << 1;
    QTest::newRow("exponent") << QByteArray("1e2") << true << 100.0 << 3;
    QTest::newRow("signed exponent") << QByteArray("1E-2x") << true << 0.01 << 4;
    // An e belongs to the number only when digits follow it. Otherwise the number is the 1 before
    // it and the e is left for the next read.
    QTest::newRow("e without digits stays") << QByteArray("1e 5") << true << 1.0 << 1;
    QTest::newRow("e with sign only stays") << QByteArray("1e+") << true << 1.0 << 1;
    QTest::newRow("point alone") << QByteArray(".") << false << 0.0 << 0;
    QTest::newRow("sign alone") << QByteArray("-") << false << 0.0 << 0;
    // A failed read still passes the separators but gives back the sign: the cursor is at 2, not
    // at 0 or 3.
    QTest::newRow("after separators, before the sign") << QByteArray("  -x") << false << 0.0 << 2;
    QTest::newRow("letter") << QByteArray("L") << false << 0.0 << 0;
    QTest::newRow("vertical tab is no separator") << QByteArray("\v1") << false << 0.0 << 0;
    // A value too large for a double counts as no number, not as infinity, and the cursor goes
    // back to its start. This helps to keep infinite points out of the paths.
    QTest::newRow("beyond a double") << QByteArray("1e999") << false << 0.0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0.0 << 0;
}

void TestIcons::number()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, present);
    QFETCH(double, value);
    QFETCH(int, cursor);
    SvgReader r(text);
    const auto n = r.number();
    // This check leaves the test when it fails, so the value below is read only when there is one.
    QCOMPARE(n.has_value(), present);
    if (present)
        QCOMPARE(*n, value);
    // Checked for failed reads too, where the place the reader stops is the only thing left to
    // compare.
    QCOMPARE(r.position(), qsizetype(cursor));
}

// Each row pairs path data with the describe() text of what must be drawn. Relative commands are
// expected as absolute points, and S, Q and T as cubic curves. Where the data goes wrong, the
// segments before that point are kept and nothing after it is read.
void TestIcons::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("separators only") << " ,\t\n\r\f" << "";
    // Further pairs after M are lines without a letter of their own. The relative line then ends
    // at 12 + 4.6 = 16.6 and 14.2 - 4.6 = 9.6.
    QTest::newRow("pairs after M are lines") << "M7.4 9.6 12 14.2l4.6-4.6" << "M 7.4 9.6 L 12 14.2 L 16.6 9.6";
    QTest::newRow("pairs after m are relative lines") << "m1 1 2 2" << "M 1 1 L 3 3";
    // Without an M the path starts at the origin, so an M 0 0 appears that the text does not have.
    QTest::newRow("starts with a line") << "L 5 5" << "M 0 0 L 5 5";
    // H and V change one coordinate and keep the other: from (1, 2), H5 gives (5, 2), V7 (5, 7),
    // h-1 (4, 7) and v-2 (4, 5).
    QTest::newRow("H and V") << "M1 2H5V7h-1v-2" << "M 1 2 L 5 2 L 5 7 L 4 7 L 4 5";
    // Z adds the line back to (1, 1). The second M 1 1 appears because drawing goes on after the
    // close, which starts a new outline at the same point.
    QTest::newRow("line after Z starts at the closed start")
        << "M1 1L5 1L5 5Z L 9 9" << "M 1 1 L 5 1 L 5 5 L 1 1 M 1 1 L 9 9";
    // The current point after z is the outline's start, not the last point written: l2 0 goes from
    // (1, 1) to (3, 1), not from (1, 5).
    QTest::newRow("relative after Z is from the start") << "M1 1l4 0 0 4zl2 0" << "M 1 1 L 5 1 L 5 5 L 1 1 M 1 1 L 3 1";
    // Other commands repeat when more numbers follow, but Z takes none, so the numbers end the
    // reading.
    QTest::newRow("numbers after Z end it") << "M1 1L5 5Z 3 3" << "M 1 1 L 5 5 L 1 1";
    QTest::newRow("Z at the start closes nothing") << "Z M1 1 L2 2" << "M 1 1 L 2 2";
    QTest::newRow("Z twice closes once") << "M1 1L2 2ZZL3 3" << "M 1 1 L 2 2 L 1 1 M 1 1 L 3 3";
    // A segment is drawn only when it has all its numbers; the lone 3 is dropped and the line
    // before it stays.
    QTest::newRow("line with x only keeps the path") << "M1 1L2 2L3" << "M 1 1 L 2 2";
    QTest::newRow("H without number") << "M1 1H" << "M 1 1";
    QTest::newRow("exponent") << "M1e2 0L0 0" << "M 100 0 L 0 0";
    // The number read is 1, and the e then stands where y should be, so the line is incomplete and
    // is left out.
    QTest::newRow("e then space stops at the e") << "M0 0L1e 5" << "M 0 0";
    QTest::newRow("packed numbers") << "M.5.5-1-1" << "M 0.5 0.5 L -1 -1";
    // The first control point of S is the last one of the curve before, mirrored in the current
    // point: (2, 1) in (3, 0) gives (2·3 - 2, 2·0 - 1) = (4, -1).
    QTest::newRow("S reflects the C control")
        << "M0 0C1 1 2 1 3 0S5 -1 6 0" << "M 0 0 C 1 1 2 1 3 0 C 4 -1 5 -1 6 0";
    QTest::newRow("S after no curve uses the current point") << "M0 0S1 1 2 0" << "M 0 0 C 0 0 1 1 2 0";
    // The line between the curves ends the reflection, so the control point (2, 1) of the earlier
    // C must be forgotten and (4, 0) used instead.
    QTest::newRow("S after a line uses the current point") << "M0 0C1 1 2 1 3 0L4 0S5 1 6 0"
                                                           << "M 0 0 C 1 1 2 1 3 0 L 4 0 C 4 0 5 1 6 0";
    // A quadratic becomes a cubic by going two thirds of the way from each end to its control
    // point: with (1, 1) that is 0.667 from the start and 2 - 0.667 = 1.333 from the end. T
    // mirrors (1, 1) in (2, 0) to (3, -1) and is converted the same way.
    QTest::newRow("Q then T reflects")
        << "M0 0Q1 1 2 0T4 0" << "M 0 0 C 0.667 0.667 1.333 0.667 2 0 C 2.667 -0.667 3.333 -0.667 4 0";
    // With nothing to mirror, the control point is the current point (0, 0), so the second cubic
    // control lies at 3 - 2 = 1.
    QTest::newRow("T after no curve is a straight curve") << "M0 0T3 0" << "M 0 0 C 0 0 1 0 3 0";
    QTest::newRow("relative curve") << "M1 1c1 1 2 1 3 0" << "M 1 1 C 2 2 3 2 4 1";
    QTest::newRow("numbers before a command") << "1 2 L3 3" << "";
    // The L2 2 after the stray byte would be readable, but reading ends at the first error and
    // does not pick up again.
    QTest::newRow("stray byte") << "M1 1 # L2 2" << "M 1 1";
    QTest::newRow("letter in an argument") << "M1 1 L2 x 3" << "M 1 1";
    QTest::newRow("sign without digits") << "M1 1 L2 2 L+" << "M 1 1 L 2 2";
    QTest::newRow("vertical tab") << "M1\v1" << "";
    QTest::newRow("too large a number") << "M0 0L1e400 0" << "M 0 0";
    QTest::newRow("non-ASCII") << "M1 1 L2 2 ש" << "M 1 1 L 2 2";
}

void TestIcons::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QCOMPARE(describe(SvgPath::parse(text)), path);
}

// Here the place where reading stopped is checked, not the path. It is the end of the text when
// all was read, and otherwise the start of what could not be used.
void TestIcons::readTo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("readTo");
    QTest::newRow("whole") << "M1 1L2 2 " << 9;
    // An unfinished command is given back whole: 5 is the place of the L, not of the end after its
    // 2.
    QTest::newRow("cut-short command") << "M1 1 L2" << 5;
    QTest::newRow("bad arc flag") << "M0 0A5 5 0 2 1 10 0" << 4;
    // The z is complete and stays read; the 10 is the place of the 2, past the separator.
    QTest::newRow("numbers after Z") << "M0 0L1 1z 2" << 10;
}

void TestIcons::readTo()
{
    QFETCH(QString, text);
    QFETCH(int, readTo);
    // Starts at a value no parse should give, so a call that never writes the position fails the
    // comparison.
    qsizetype at = -1;
    SvgPath::parse(text, &at);
    QCOMPARE(at, qsizetype(readTo));
}

void TestIcons::arcs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");

    // Radius 5 about (5, 0), as two quarter curves meeting at the top. A quarter's control points
    // lie 0.5523 of the radius along the tangent: 5 · 0.5523 = 2.761, and 5 - 2.761 = 2.239.
    const QString half = QStringLiteral("M 0 0 C 0 -2.761 2.239 -5 5 -5 C 7.761 -5 10 -2.761 10 0");
    QTest::newRow("half circle is two curves") << "M0 0A5 5 0 0 1 10 0" << half;
    // A radius of 1 cannot span ends that are 10 apart. Both radii are scaled up by the least that
    // fits, here to 5, which gives the same half circle.
    QTest::newRow("small radii grow until they fit") << "M0 0A1 1 0 0 1 10 0" << half;
    QTest::newRow("negative radii count as positive") << "M0 0A-5 -5 0 0 1 10 0" << half;
    QTest::newRow("other sweep bends the other way")
        << "M0 0A5 5 0 0 0 10 0" << "M 0 0 C 0 2.761 2.239 5 5 5 C 7.761 5 10 2.761 10 0";
    QTest::newRow("quarter is one curve") << "M0 0A5 5 0 0 1 5 5" << "M 0 0 C 2.761 0 5 2.239 5 5";
    QTest::newRow("end at the start draws nothing") << "M3 3A5 5 0 0 1 3 3" << "M 3 3";
    // An arc with either radius zero is a straight line to its end, even though the other radius
    // is 5.
    QTest::newRow("zero radius draws a line") << "M0 0A0 5 0 0 1 10 0" << "M 0 0 L 10 0";
    // A flag is a single character, so "0110 0" is flag 0, flag 1 and then the end point (10, 0).
    // Read as ordinary numbers it would be 110 and 0.
    QTest::newRow("flags written together") << "M0 0A5 5 0 0110 0" << half;
    QTest::newRow("flag 2 stops before the arc") << "M0 0A5 5 0 2 1 10 0L1 1" << "M 0 0";
    QTest::newRow("text ends after the large-arc flag") << "M0 0A5 5 0 1" << "M 0 0";
    QTest::newRow("sweep flag missing") << "M0 0A5 5 0 1 " << "M 0 0";
    // A flag must be the character 0 or 1, so the point is refused although .1 would be a valid
    // number.
    QTest::newRow("point as a flag") << "M0 0A5 5 0 .1 10 0" << "M 0 0";
}

void TestIcons::arcs()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QCOMPARE(describe(SvgPath::parse(text)), path);
}

void TestIcons::malformedNeverCrashes()
{
    // Random texts from the notation's own alphabet and a few strays: the reader
    // must end, keep every point finite and stay within a few elements per byte.
    const QByteArray alphabet("MmLlHhVvCcSsQqTtAaZz0123456789.-+eE ,\t\n01#\v\xff");
    // The fixed seed gives the same texts on each run, so a failing text comes back when the test
    // is run again.
    QRandomGenerator rng(20240611);
    for (int round = 0; round < 20000; ++round) {
        // The upper bound is not included: lengths run from 1 to 59.
        const int len = int(rng.bounded(1, 60));
        QByteArray text;
        for (int i = 0; i < len; ++i)
            text += alphabet.at(int(rng.bounded(alphabet.size())));
        qsizetype at = -1;
        const QPainterPath path = SvgPath::parse(QByteArrayView(text), &at);
        QVERIFY2(allFinite(path), text.constData());
        // Curves and arcs turn a few bytes into several elements, so the limit is per byte: a text
        // of 59 bytes may give at most 237.
        QVERIFY2(path.elementCount() <= 4 * len + 1, text.constData());
        // Equal to the size is allowed, as that is where a text read whole ends.
        QVERIFY(at >= 0 && at <= text.size());
    }
}

// A text twice the limit must be read up to the limit and no further. Start and step are both 4
// bytes long, so the limit falls between two commands as long as it is a multiple of 4; otherwise
// the last command would be cut and the position would lie before it.
void TestIcons::longTextIsBounded()
{
    QByteArray text("M0 0");
    while (text.size() < 2 * SvgPath::MAX_TEXT_BYTES)
        text += "l1 1";
    qsizetype at = -1;
    const QPainterPath path = SvgPath::parse(QByteArrayView(text), &at);
    QCOMPARE(at, SvgPath::MAX_TEXT_BYTES);
    // One element for the M and one for each "l1 1" that fits after its 4 bytes: a limit of 64
    // would give 1 + 60 / 4 = 16.
    QCOMPARE(path.elementCount(), 1 + (SvgPath::MAX_TEXT_BYTES - 4) / 4);
}

void TestIcons::catalogueMatchesDesign()
{
    const auto &all = Icons::all();
    // Equal counts, no name used twice in the catalogue, and each row found below: together they
    // also catch an icon added to the catalogue without a row, provided DESIGN itself repeats no
    // name.
    QCOMPARE(all.size(), qsizetype(std::size(DESIGN)));
    QSet<QString> names;
    for (const auto &[name, def] : all)
        names.insert(name);
    QCOMPARE(names.size(), all.size());
    for (const IconRow &row : DESIGN) {
        const IconDef *def = byName(QLatin1String(row.name));
        // Stops here for a missing icon, before the checks below read through a null pointer.
        QVERIFY2(def, row.name);
        QCOMPARE(def->strokeWidth, row.width);
        QCOMPARE(def->mirror, row.mirror);
        QCOMPARE(def->solid, row.solid);
        switch (row.kind) {
        case Kind::Stroke:
            QVERIFY2(!def->paths.isEmpty() && def->fills.isEmpty(), row.name);
            break;
        case Kind::StrokeAndFill:
            QVERIFY2(!def->paths.isEmpty() && !def->fills.isEmpty(), row.name);
            break;
        case Kind::Fill:
            QVERIFY2(def->paths.isEmpty() && def->fills.size() == 1, row.name);
            break;
        }
        // There is one built part for each stored text, paths and fills together.
        QCOMPARE(def->parts.size(), def->paths.size() + def->fills.size());
    }
}

void TestIcons::catalogueTextsReadWhole()
{
    // Every stored text reads to its end, draws something, and stays in the
    // 24-unit box (a unit of slack for round outlines).
    const QRectF box(-1, -1, 26, 26);
    for (const auto &[name, def] : Icons::all()) {
        for (const QStringList *texts : {&def->paths, &def->fills}) {
            for (const QString &text : *texts) {
                qsizetype at = -1;
                const QPainterPath path = SvgPath::parse(text, &at);
                // The position counts UTF-8 bytes, so it is compared with the encoded size and not
                // with the QString's length. The message shows the text up to and including the
                // character where reading stopped.
                QVERIFY2(at == text.toUtf8().size(), qPrintable(name + u": " + text.left(at + 1)));
                // A text with nothing but a move has one element and draws nothing.
                QVERIFY2(path.elementCount() > 1, qPrintable(name));
                // Control points enclose their curve, so this is never smaller than the drawn
                // shape and is cheaper than its exact bounds.
                const QRectF bounds = path.controlPointRect(); // a straight line has no width
                // The two corners are tested one by one because QRectF::contains() on a rectangle
                // says no when that rectangle has no width or height, as for a single straight
                // line.
                QVERIFY2(box.contains(bounds.topLeft()) && box.contains(bounds.bottomRight()), qPrintable(name));
            }
        }
    }
    QCOMPARE(describe(Icons::Close().path), QStringLiteral("M 6 6 L 18 18 M 18 6 L 6 18"));
    QCOMPARE(Icons::BxDownload().paths,
             QStringList({QStringLiteral("M12 3.5v10.5"), QStringLiteral("M7.4 9.6 12 14.2l4.6-4.6")}));
    QCOMPARE(Icons::PlaySolid().fills, QStringList{QStringLiteral("M7.5 5.2v13.6L19 12z")});
}

void TestIcons::iconDefEquality()
{
    const IconDef a = Icons::stroke(2, {QStringLiteral("M6 6l12 12"), QStringLiteral("M18 6L6 18")});
    // The copy keeps the texts, width and flags and loses only what was built from them, so
    // equality has to rest on the former.
    IconDef b = a;
    b.path = QPainterPath(); // built paths take no part
    b.parts.clear();
    QVERIFY(a == b);
    // Equal definitions must hash alike, or a QHash or QSet keyed by them would not find an entry
    // that is there.
    QCOMPARE(qHash(a), qHash(b));
    QVERIFY(a == Icons::Close());
    QCOMPARE(qHash(a, 7), qHash(Icons::Close(), 7));

    // Each of these pairs differs in what was passed in: the width, a flag, an added fill text,
    // and a flag of fill(). Equality has to notice each of them.
    QVERIFY(!(a == Icons::stroke(2.2, a.paths)));
    QVERIFY(!(a == Icons::stroke(2, a.paths, true)));
    QVERIFY(!(a == Icons::strokeAndFill(2, a.paths, {QStringLiteral("M0 0h1v1z")})));
    QVERIFY(!(Icons::fill(QStringLiteral("M0 0h1v1z")) == Icons::fill(QStringLiteral("M0 0h1v1z"), false)));
}

void TestIcons::lineWidth()
{
    // The design width scales with the drawn size over the 24-unit box: 2 · 18 / 24 = 1.5. At 24
    // the width stays as it is.
    QCOMPARE(Icon::lineWidth(Icons::Close(), 18), 1.5);
    QCOMPARE(Icon::lineWidth(Icons::Plus(), 24), 2.2);
    // Drawn at 48, Close's lines are 4 pixels across: a row through the middle of
    // one stroke (away from the crossing) has about 4·√2 inked pixels.
    const QImage image = paintIcon(Icons::Close(), 48);
    int inked = 0;
    // Pixel row 16 is design y 8, where the two diagonals pass at x 8 and 16, so they are still
    // apart. Two crossings of about 5.7 pixels make some 11, and the range leaves room for
    // antialiased edges.
    for (int x = 0; x < 48; ++x)
        inked += qAlpha(image.pixel(x, 16)) > 127;
    QVERIFY2(inked >= 8 && inked <= 14, qPrintable(QString::number(inked))); // two strokes cross row 16
}

void TestIcons::mirrorFollowsLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("flipped");
    // The directional icons are stored as right-to-left reading needs them, so Hebrew and Arabic
    // draw them as they are and the left-to-right languages turn them round.
    QTest::newRow("he") << "he" << false;
    QTest::newRow("ar") << "ar" << false;
    QTest::newRow("en") << "en" << true;
    QTest::newRow("ru") << "ru" << true;
}

void TestIcons::mirrorFollowsLanguage()
{
    QFETCH(QString, lang);
    QFETCH(bool, flipped);
    LookShots::useLang(lang);
    // Makes sure the language was really taken on, since the expectations below depend on it.
    QCOMPARE(I18n::lang(), lang);
    QCOMPARE(Icon::flipped(Icons::ChevronForward()), flipped);
    // This icon does not have the mirror flag, so it stays as drawn in each language.
    QVERIFY(!Icon::flipped(Icons::Chevron()));

    // ChevronForward's tip is at x 9 of the box: the left when unflipped.
    const QImage image = paintIcon(Icons::ChevronForward(), 48);
    // Mirroring sends x to 24 - x, so the tip moves from 9 to 15. Checking both places tells a
    // turned icon from one drawn twice or not at all.
    const bool tipLeft = inkAt(image, 9, 12);
    const bool tipRight = inkAt(image, 15, 12);
    QCOMPARE(tipLeft, !flipped);
    QCOMPARE(tipRight, flipped);
    // A painter laid out right to left mirrors nothing by itself.
    QImage rtl(48, 48, QImage::Format_ARGB32_Premultiplied);
    rtl.fill(Qt::transparent);
    {
        // The block ends the painter before the image is compared, since a QPainter must be done
        // with an image before it is read.
        QPainter p(&rtl);
        p.setLayoutDirection(Qt::RightToLeft);
        Icon{Icons::ChevronForward(), 48, Qt::black}.paint(p, QPointF(0, 0));
    }
    // Same pixels as the image painted left to right, in flipped and unflipped languages alike:
    // only the language decides, so an icon in a right-to-left layout is not turned twice.
    QCOMPARE(rtl, image);
}

void TestIcons::fillRules()
{
    // BxMinus: the bar is a hole in the disc (even-odd), not painted over it.
    const QImage minus = paintIcon(Icons::BxMinus(), 96);
    // The point (12, 12) lies in the bar; the two below lie in the disc above and under it, so a
    // blank image would not pass.
    QVERIFY(!inkAt(minus, 12, 12));
    QVERIFY(inkAt(minus, 12, 5));
    QVERIFY(inkAt(minus, 12, 19));

    // Docs: the folded corner is painted either way, the page only when filled.
    const QImage docs = paintIcon(Icons::Docs(), 96);
    const QImage docsFilled = paintIcon(Icons::Docs(), 96, true);
    QVERIFY(inkAt(docs, 15.5, 7));
    QVERIFY(inkAt(docsFilled, 15.5, 7));
    // The page's inside tells the two images apart, while the corner above is inked in both.
    QVERIFY(!inkAt(docs, 12, 14));
    QVERIFY(inkAt(docsFilled, 12, 14));

    // A solid icon ignores filled.
    QCOMPARE(paintIcon(Icons::BxMinus(), 96, true), minus);

    // TitleOverview, a fill icon that is not solid: painted by the non-zero rule,
    // with no hairline between its squares.
    const QImage overview = paintIcon(Icons::TitleOverview(), 96);
    QVERIFY(inkAt(overview, 7, 7));
    QVERIFY(inkAt(overview, 17, 17));
    // The middle lies in the gap between the squares and must stay clear, so they are not merged
    // into one block.
    QVERIFY(!inkAt(overview, 12, 12));

    // A stroke icon, not filled: the inside of its outline stays clear.
    const QImage play = paintIcon(Icons::Play(), 96);
    QVERIFY(!inkAt(play, 11, 12));
    QVERIFY(inkAt(paintIcon(Icons::Play(), 96, true), 11, 12));
    // PlaySolid's triangle runs from x 7.5 to its tip at 19 on this row, so the point is inside
    // it, and a fill icon inks it without being asked for filled.
    QVERIFY(inkAt(paintIcon(Icons::PlaySolid(), 96), 11, 12));
}

void TestIcons::iconWidget()
{
    Theme::shared().setChoice(QStringLiteral("light"));
    // The colour is handed over as it is and not through now(), and the same widget is grabbed in
    // both appearances. The second grab therefore shows that the widget follows the theme after it
    // was made.
    MIcon icon(Icons::StopSolid(), 24, W::c().ink);
    QCOMPARE(icon.size(), QSize(24, 24));
    const QImage light = LookShots::grab(&icon);
    // The light ink (black at 90 %) over the light window background.
    QVERIFY(qGray(light.pixel(12, 12)) < 40);
    // Pixel (1, 1) lies outside the symbol and shows the background, so the ink is not merely a
    // dark image all over.
    QVERIFY(qGray(light.pixel(1, 1)) > 240);

    Theme::shared().setChoice(QStringLiteral("dark"));
    const QImage dark = LookShots::grab(&icon);
    // The dark ink (white at 95 %) over the dark window background.
    QVERIFY(qGray(dark.pixel(12, 12)) > 230);
    QVERIFY(qGray(dark.pixel(1, 1)) < 20);
}

// The sheets are meant to be looked at; the test itself fails only when one cannot be saved.
void TestIcons::sheets()
{
    const int columns = 10;
    const int cellW = 118;
    const int cellH = 76;
    const int top = 48;
    const auto &all = Icons::all();
    // Rounds up so that a last, partly filled row gets its space: 21 icons need (21 + 9) / 10 = 3
    // rows.
    const int rows = int((all.size() + columns - 1) / columns);
    for (const LookShots::Look &look : LookShots::looks()) {
        // Comes before the canvas and the colours, because now() gives the colour of the
        // appearance in force at that moment.
        LookShots::apply(look);
        for (bool filled : {false, true}) {
            QImage sheet = LookShots::canvas(columns * cellW, top + rows * cellH);
            QPainter p(&sheet);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setPen(W::c().ink.now());
            p.setFont(RubikFont::ctFont(18, 600));
            // Affects the text only: AlignLeading puts the title at the side where reading starts.
            // The cells below are placed by their own x, so the icons keep the same places in each
            // language.
            p.setLayoutDirection(Theme::direction());
            const QString title = QStringLiteral("סמלים — ") + look.tag() + (filled ? QStringLiteral(" filled") : QString());
            p.drawText(QRect(12, 0, sheet.width() - 24, top), Qt::AlignVCenter | Qt::AlignLeading, title);
            p.setFont(RubikFont::ctFont(11, 400));
            for (int i = 0; i < all.size(); ++i) {
                const int x = (i % columns) * cellW;
                const int y = top + (i / columns) * cellH;
                const IconDef &def = *all[i].second;
                // The large icon spans y + 8 to y + 40 and the small one y + 16 to y + 32, so both
                // are centred on y + 24, clear of the label that starts at y + 46.
                Icon{def, 32, W::c().icon.now(), filled}.paint(p, QPointF(x + 18, y + 8));
                Icon{def, 16, W::c().accent.now(), filled}.paint(p, QPointF(x + 70, y + 16));
                p.setPen(W::c().sub.now());
                p.drawText(QRect(x + 2, y + 46, cellW - 4, 24), Qt::AlignCenter, all[i].first);
            }
            // The painter must let go of the sheet before it is saved.
            p.end();
            // The look's tag and the "-filled" ending give each sheet its own name, so none
            // replaces another.
            QVERIFY(LookShots::save(sheet, QStringLiteral("icons-") + look.tag()
                                               + (filled ? QStringLiteral("-filled") : QString())));
        }
    }
}

PELVO_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
