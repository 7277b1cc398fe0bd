/*
 * Builds the two client switch rows and the plain placeholder views and sheet. A row takes its
 * state at construction and reports a flip of its switch through the caller's function; it saves
 * nothing itself. The placeholders are built from the texts passed in, and the sheet wraps the
 * same line that missingView() makes.
 */
#include "Desktop/Clients/ClientsStandIns.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitLang.h"

#include "Desktop/Clients/ClientLogos.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAvatar.h"
#include "Desktop/Components/MInfoButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

struct StandInStyle
{
    int rowGap = 8;
    Type::Face label = Type::callout;
    Type::Face error = Type::caption;
    Type::Face info = Type::caption;
    qreal sheetWidth = 420;
};

const StandInStyle &standInStyle()
{
    static const StandInStyle s;
    return s;
}

} // namespace

MClientActive::MClientActive(bool on, bool busy, const std::optional<QString> &error, std::function<void(bool)> set,
                             QWidget *parent)
    : QWidget(parent), sw(new MSwitch(on))
{
    const StandInStyle &st = standInStyle();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.rowGap);
    // The error is added first, so it stands at the leading end of the row; without one,
    // errorText() stays null.
    if (error) {
        err = Kit::text(*error, st.error, W::c().danger);
        err->setVerbatim(true);
        row->addWidget(err);
    }
    // The word follows the `on` given here and not a later flip of the switch, so showing the
    // other state takes a new row.
    row->addWidget(Kit::text(on ? QStringLiteral("פעיל") : QStringLiteral("לא פעיל"), st.label, W::c().sub));
    sw->setEnabled(!busy);
    row->addWidget(sw);
    auto *info = new MInfoButton(QStringLiteral("מה זה לקוח לא פעיל"));
    auto *text = Kit::text(QStringLiteral("לקוח לא פעיל לא מופיע ברשימת הלקוחות, אך ניתן למצוא אותו בחיפוש ולהפיק לו מסמכים"), st.info, W::c().ink);
    text->setMaxLines(0);
    info->setContent(text);
    row->addWidget(info);
    // The row keeps its own copy of the function, and an empty one is allowed: the switch then
    // simply reports to nobody.
    connect(sw, &MSwitch::onChanged, this, [set = std::move(set)](bool value) {
        if (set)
            set(value);
    });
}

MClientTenant::MClientTenant(bool on, bool locked, bool busy, std::function<void(bool)> set, QWidget *parent)
    : QWidget(parent), sw(new MSwitch(on))
{
    const StandInStyle &st = standInStyle();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.rowGap);
    row->addWidget(Kit::text(QStringLiteral("שוכר"), st.label, W::c().sub));
    sw->setEnabled(!locked && !busy);
    // The tip is put on the whole row, not on the disabled switch. A row that is merely busy gets
    // none.
    if (locked)
        Kit::tip(this, QStringLiteral("מסיימים בלשונית שכירות"));
    row->addWidget(sw);
    connect(sw, &MSwitch::onChanged, this, [set = std::move(set)](bool value) {
        if (set)
            set(value);
    });
}

QWidget *missingView(const QString &name)
{
    auto *t = Kit::text(name, Type::body, W::c().muted);
    // The name is shown as given, like the error text above.
    t->setVerbatim(true);
    return t;
}

QWidget *comingView(const QString &title)
{
    const StandInStyle &st = standInStyle();
    // Made without a parent, so the caller must place it in a layout or give it one.
    auto *w = new QWidget;
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(st.rowGap);
    if (!title.isEmpty())
        box->addWidget(Kit::text(title, Type::body.at(Type::SEMIBOLD), W::c().ink));
    box->addWidget(Kit::text(QStringLiteral("בקרוב"), Type::body, W::c().muted));
    return w;
}

MSheet *missingSheet(const QString &title, const QString &name, std::function<void()> onClose, QWidget *layer)
{
    auto *sheet = new MSheet(title, standInStyle().sheetWidth, std::move(onClose), layer);
    sheet->addContent(missingView(name));
    // The sheet is already on show when the caller gets the pointer.
    sheet->show();
    return sheet;
}
