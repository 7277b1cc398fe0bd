#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QString>
#include <QStringList>

// How the widget writes tile titles, its palette and its typeface (amounts:
// WidgetTexts.h). Everything here is the widget's own: it shares no code with the
// application.

// The open-charges tile's title ("חיובים פתוחים" in Hebrew).
QString debtTitle(const QString &lang);
// The income tile's title for the data's month (yyyy-MM); a month text of another
// form gives the month of `today`, a number beyond 1…12 January or December.
QString incomeTitle(const QString &month, const QString &lang, const QDate &today = QDate::currentDate());

// The Hebrew month names, January first; also the texts' keys of the month names.
const QStringList &monthsHe();

// A colour of the widget: a light and a dark value (0xRRGGBB), picked when it is
// painted, so a switch of the desktop's scheme needs no rebuild.
struct WidgetColor
{
    quint32 light = 0;
    quint32 dark = 0;

    QColor resolve(bool isDark) const;
    // The colour in force now (Appearance::dark()).
    QColor now() const;
};

// An opaque sRGB colour from 0xRRGGBB; bits above the lowest 24 are ignored.
QColor colorOf(quint32 rgb);

struct WColor
{
    static const WidgetColor card; // the widget's background
    static const WidgetColor ink1; // amounts and names
    static const WidgetColor ink2; // titles, messages, a due date
    static const WidgetColor line; // the dividers
    static const WidgetColor red;  // lateness
    static const WidgetColor blue; // the camera button, one value in both
    // The tiles' icon squares, top then bottom.
    static const WidgetColor debtTop, debtBottom, incomeTop, incomeBottom;
    // What the icons are drawn in.
    static const WidgetColor glyph;
};

// Rubik at a size (pixels of the layout) and the nearest of its static weights
// (300…900); the font files are registered on the first call.
inline constexpr qreal REGULAR = 400;
QFont rubik(qreal size, qreal weight = REGULAR);
