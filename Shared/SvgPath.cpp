/*
 * Turns SVG path text into a QPainterPath. Both parse overloads cap the input at MAX_TEXT_BYTES
 * and end in read(), which takes commands and numbers from an SvgReader and adds to the path one
 * command at a time. Arcs go through arcCurves(), which turns them into cubic curves. The first
 * fault ends the reading: what was drawn before it is kept, and readTo tells how far the text was
 * carried out.
 */
#include "Shared/SvgPath.h"

#include "Shared/SvgReader.h"

#include <QByteArray>
#include <QList>

#include <cmath>

namespace {

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;
constexpr double QUARTER_TURN = 1.5707963267948966;

bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// One curve without its start, which is the path's current point; the pieces of an arc must
// therefore be added in order.
struct Cubic
{
    QPointF c1, c2, end;
};

// An elliptical arc with non-zero radii from the current point to a different
// point e, as cubic curves (SVG 1.1, appendix F.6.5). False when the numbers
// leave the plane (overflow).
bool arcCurves(QList<Cubic> &out, QPointF cur, double rx, double ry, double angle, bool large, bool sweep,
               QPointF e)
{
    const double phi = angle * PI / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    // Half the chord, turned into the ellipse's own axes, so the centre can be found as if the
    // ellipse were not rotated.
    const double dx = (cur.x() - e.x()) / 2;
    const double dy = (cur.y() - e.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    rx = std::abs(rx);
    ry = std::abs(ry);
    // Above 1 the radii are too short to span the two points, and both grow by the same factor.
    // From (0, 0) to (10, 0) with radii 1, x1 is -5 and lambda 25, so the radii become 5.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }

    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // When the radii only just span the chord, rounding can push num below zero; the max keeps the
    // square root from giving NaN.
    double k = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    // Two ellipses pass through both points; the sign of k picks the centre that suits the two
    // flags.
    if (large == sweep)
        k = -k;
    const double cx1 = k * rx * y1 / ry;
    const double cy1 = -k * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (cur.x() + e.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (cur.y() + e.y()) / 2;

    const double ux = (x1 - cx1) / rx;
    const double uy = (y1 - cy1) / ry;
    const double vx = (-x1 - cx1) / rx;
    const double vy = (-y1 - cy1) / ry;
    const double theta1 = std::atan2(uy, ux);
    // atan2 gives the shorter way round; the flag then sets the direction. With sweep, a delta of
    // -π/2 becomes 3π/2.
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (sweep && delta < 0)
        delta += TWO_PI;
    else if (!sweep && delta > 0)
        delta -= TWO_PI;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(theta1) || !std::isfinite(delta))
        return false;

    // At most a quarter turn per curve. The small allowance keeps a half turn that rounds to just
    // over 2 quarters at 2 curves, and the minimum of 1 avoids dividing by zero.
    const int n = std::max(1, int(std::ceil(std::abs(delta) / QUARTER_TURN - 1.0 / 1000)));
    const double step = delta / n;
    // Handle length as a share of the slope, about 0.552 for a quarter turn. It is negative when
    // step is, so the handles follow the direction of travel.
    const double t = 4.0 / 3.0 * std::tan(step / 4);
    const auto at = [&](double th) {
        return QPointF(cx + rx * cosPhi * std::cos(th) - ry * sinPhi * std::sin(th),
                       cy + rx * sinPhi * std::cos(th) + ry * cosPhi * std::sin(th));
    };
    const auto slope = [&](double th) {
        return QPointF(-rx * cosPhi * std::sin(th) - ry * sinPhi * std::cos(th),
                       -rx * sinPhi * std::sin(th) + ry * cosPhi * std::cos(th));
    };
    for (int i = 0; i < n; ++i) {
        const double a = theta1 + i * step;
        const double b = a + step;
        const QPointF c1 = at(a) + t * slope(a);
        const QPointF c2 = at(b) - t * slope(b);
        // The last piece ends on e itself, so rounding leaves no gap before the next command.
        const QPointF end = i == n - 1 ? e : at(b);
        if (!finite(c1) || !finite(c2))
            return false;
        out.append({c1, c2, end});
    }
    return true;
}

} // namespace

QPainterPath SvgPath::parse(const QString &text, qsizetype *readTo)
{
    // The cut here counts UTF-16 units and only spares converting a huge text; the other overload
    // applies the limit in bytes. readTo is thus an offset into the UTF-8 form, not an index into
    // text.
    const QByteArray utf8 = text.left(MAX_TEXT_BYTES).toUtf8();
    return parse(QByteArrayView(utf8), readTo);
}

namespace {
QPainterPath read(SvgReader &r, qsizetype &done);
}

QPainterPath SvgPath::parse(QByteArrayView utf8, qsizetype *readTo)
{
    SvgReader r(utf8.first(std::min(utf8.size(), MAX_TEXT_BYTES)));
    qsizetype done = 0;
    QPainterPath path = read(r, done);
    if (readTo)
        *readTo = done;
    return path;
}

namespace {

// The loop over the commands. done receives the offset up to which every command
// was carried out: the whole text, or where the faulty command began.
QPainterPath read(SvgReader &r, qsizetype &done)
{
    QPainterPath path;
    QPointF cur(0, 0);
    QPointF start(0, 0);
    char cmd = 0;
    // True while no subpath is open, at the start and after Z. The next drawing command then opens
    // one at cur.
    bool pendingMove = true;
    QPointF cubicCtrl;
    bool afterCubic = false;
    QPointF quadCtrl;
    bool afterQuad = false;

    // Reads n numbers into out; false when one is absent.
    const auto args = [&r](double *out, int n) {
        for (int i = 0; i < n; ++i) {
            const auto v = r.number();
            if (!v)
                return false;
            out[i] = *v;
        }
        return true;
    };

    for (;;) {
        r.skipSeparators();
        // Noted before the command is read, so any exit below leaves it at that command's start:
        // "M1 1 L5" gives 5.
        done = r.position();
        if (r.atEnd())
            break;
        const char c = r.peek();
        if (SvgReader::isCommand(c)) {
            cmd = c;
            r.advance();
        } else if (cmd == 0 || cmd == 'Z' || cmd == 'z') {
            break;
        }
        const bool rel = cmd >= 'a' && cmd <= 'z';
        const QPointF base = rel ? cur : QPointF(0, 0);
        const char up = rel ? char(cmd - 'a' + 'A') : cmd;

        if (up == 'Z') {
            if (!pendingMove)
                path.closeSubpath();
            cur = start;
            pendingMove = true;
            afterCubic = afterQuad = false;
            continue;
        }

        double a[7];
        bool large = false;
        bool sweep = false;
        bool ok = false;
        switch (up) {
        case 'M': case 'L': case 'T': ok = args(a, 2); break;
        case 'H': case 'V': ok = args(a, 1); break;
        case 'C': ok = args(a, 6); break;
        case 'S': case 'Q': ok = args(a, 4); break;
        case 'A': {
            ok = args(a, 3);
            if (ok) {
                // The flags are kept out of a: a[3] and a[4] stay unset, and the end point lies in
                // a[5] and a[6].
                const auto l = r.flag(true);
                const auto s = l ? r.flag(false) : std::nullopt;
                ok = l && s && args(a + 5, 2);
                large = l.value_or(false);
                sweep = s.value_or(false);
            }
            break;
        }
        default: break;
        }
        if (!ok)
            break;

        const auto pt = [&base, &a](int i) { return QPointF(base.x() + a[i], base.y() + a[i + 1]); };
        QPointF end;
        switch (up) {
        case 'M': case 'L': case 'T': end = pt(0); break;
        case 'H': end = QPointF(base.x() + a[0], cur.y()); break;
        case 'V': end = QPointF(cur.x(), base.y() + a[0]); break;
        case 'C': end = pt(4); break;
        case 'S': case 'Q': end = pt(2); break;
        case 'A': end = pt(5); break;
        default: break;
        }
        if (!finite(end))
            break;

        if (up == 'M') {
            path.moveTo(end);
            cur = start = end;
            pendingMove = false;
            // Further pairs after a move are lines: "m1 1 2 2" moves, then draws a relative line.
            cmd = rel ? 'l' : 'L';
            afterCubic = afterQuad = false;
            continue;
        }
        // Every point of the command is worked out before anything is added, so
        // that a command whose numbers overflow adds nothing at all.
        QPointF c1, c2;
        QList<Cubic> arc;
        bool line = false;
        switch (up) {
        case 'L': case 'H': case 'V': line = true; break;
        case 'C': c1 = pt(0); c2 = pt(2); break;
        // The previous control point mirrored through cur: (8, 4) about (10, 0) gives (12, -4).
        // After anything but a cubic, cur itself serves.
        case 'S': c1 = afterCubic ? 2 * cur - cubicCtrl : cur; c2 = pt(0); break;
        case 'Q': c1 = pt(0); break;
        case 'T': c1 = afterQuad ? 2 * cur - quadCtrl : cur; break;
        case 'A':
            if (cur.x() == end.x() && cur.y() == end.y())
                break; // draws nothing
            // arcCurves() divides by the radii, so a zero one becomes a straight line here. On
            // overflow the function returns at once, dropping any pieces already in arc.
            if (a[0] == 0 || a[1] == 0)
                line = true;
            else if (!arcCurves(arc, cur, a[0], a[1], a[2], large, sweep, end))
                return path;
            break;
        default: break;
        }
        if (!finite(c1) || !finite(c2))
            break;

        // Left until the checks have passed, so a faulty command leaves no stray move behind.
        if (pendingMove) {
            path.moveTo(cur);
            pendingMove = false;
        }
        const bool cubic = up == 'C' || up == 'S';
        const bool quad = up == 'Q' || up == 'T';
        if (line) {
            path.lineTo(end);
        } else if (cubic) {
            path.cubicTo(c1, c2, end);
            cubicCtrl = c2;
        } else if (quad) {
            path.quadTo(c1, end);
            // A T stores its mirrored point as well, so a run of T commands keeps mirroring from
            // one to the next.
            quadCtrl = c1;
        } else {
            for (const Cubic &k : std::as_const(arc))
                path.cubicTo(k.c1, k.c2, k.end);
        }
        cur = end;
        afterCubic = cubic;
        afterQuad = quad;
    }
    return path;
}

} // namespace
