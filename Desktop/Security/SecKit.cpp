/*
 * Supplies the colour pairs, icons and text helpers that the security views share. The text
 * helpers all end in one Kit::text call, with the left-to-right form adding its settings on top.
 * The fill helpers translate first and insert the value afterwards.
 */
#include "Desktop/Security/SecKit.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

namespace SecKit {

const Tint &TINT_GREY()
{
    // A local static is built on the first call, so the palette is not read during the program's
    // static initialisation. The other pairs and the icons work the same way.
    static const Tint tint{W::c().icon, W::c().tintGreyWash};
    return tint;
}

const Tint &TINT_GREEN()
{
    static const Tint tint{W::c().check, W::c().tintGreenWash};
    return tint;
}

const Tint &TINT_BLUE()
{
    static const Tint tint{W::c().tileBlue, W::c().tintBlueWash};
    return tint;
}

const Tint &TINT_AMBER()
{
    static const Tint tint{W::c().tintAmber, W::c().tintAmberWash};
    return tint;
}

const IconDef &ICON_PHONE()
{
    static const IconDef icon(1.8,
                              {QStringLiteral("M9.5 2.5h5a2.5 2.5 0 0 1 2.5 2.5v14a2.5 2.5 0 0 1-2.5 2.5h-5A2.5 2.5 0 0 1 7 19V5a2.5 2.5 0 0 1 2.5-2.5z"),
                               QStringLiteral("M11 18h2")},
                              {}, false, false);
    return icon;
}

const IconDef &ICON_CALL()
{
    static const IconDef icon(1.8, {QString::fromLatin1(CALL_PATH)}, {}, false, false);
    return icon;
}

MText *text(const QString &source, const Type::Face &face, const Color &color, QWidget *parent)
{
    return text(source, face.px, face.weight, color, parent);
}

MText *ltrText(const QString &value, const Type::Face &face, const Color &color, QWidget *parent)
{
    return ltrText(value, face.px, face.weight, color, parent);
}

MText *text(const QString &source, qreal px, qreal weight, const Color &color, QWidget *parent)
{
    return Kit::text(source, {px, weight}, color, {.parent = parent});
}

MText *ltrText(const QString &value, qreal px, qreal weight, const Color &color, QWidget *parent)
{
    MText *t = text(value, px, weight, color, parent);
    // An address or a number is data, not a source text, so it must skip translation.
    t->setVerbatim(true);
    t->setLayoutDirection(Qt::LeftToRight);
    // As wide as its text: the containing row places it at its own leading edge.
    t->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return t;
}

QString ltrIsolate(const QString &value)
{
    // The isolate keeps the value's own order and stops it from reordering the words around it in
    // a right-to-left sentence.
    return QChar(0x2066) + value + QChar(0x2069);
}

QString fillLtr(const QString &sentence, const QString &value)
{
    // The lookup needs the sentence with its "{0}" still in place; a sentence filled in first
    // would match no table entry.
    QString out = I18n::t(sentence);
    out.replace(QStringLiteral("{0}"), ltrIsolate(value));
    return out;
}

QString fillPlain(const QString &sentence, const QString &value)
{
    QString out = I18n::t(sentence);
    // No isolate is added here, so this form suits values such as a plain count of days.
    out.replace(QStringLiteral("{0}"), value);
    return out;
}

Qt::LayoutDirection langDirection()
{
    return directionOf(I18n::lang());
}

Qt::LayoutDirection directionOf(const QString &code)
{
    // The comparison is exact: "he" gives right to left, while "he-IL" would give left to right.
    return code == QLatin1String("he") || code == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
}

} // namespace SecKit
