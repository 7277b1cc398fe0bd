/*
 * Builds the page that lists the business's names: the registered details in one column, the main
 * and further names in the other with the removed ones under them. The widgets are built from the
 * current business and thrown together anew on each redraw, which runs once at construction and
 * again when the business, the signed-in user or the names store's busy state changes. Content
 * checks that a business is open and works out the editing permission, then hands that permission
 * to the boxes that need it. Clicks leave through the router, except restoring, which goes
 * straight to the store.
 */
#include "Desktop/Names/MNames.h"

#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/names/NamesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Names/MBrandTile.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The measures and typefaces shared by the helpers and boxes below, kept in one constant so that
// rows built by different functions line up.
struct NamesStyle
{
    Type::Face description = Type::callout;
    Type::Face heading = Type::footnote.at(Type::SEMIBOLD);
    Type::Face note = Type::footnote;
    Type::Face kvLabel = Type::callout;
    Type::Face kvValue = Type::control.at(Type::MEDIUM);
    Type::Face goneName = Type::body.at(Type::SEMIBOLD);
    Type::Face goneLine = Type::footnote;
    Type::Face restore = Type::footnote.at(Type::SEMIBOLD);
    int descriptionBelow = 22;
    int columnGap = 14;
    int stackGap = 12;
    int noteAbove = 16;
    int side = 16;
    int kvVertical = 12;
    int rowVertical = 11;
    int rowGap = 12;
    qreal tile = 40;
    int lineLead = 68; // the row padding, a 40-point tile and the row spacing
    QMargins goneHead{4, 4, 4, 0}; // around the removed names' heading
    int goneLines = 2; // between a removed name and its note
    QSize restoreRoom{22, 14}; // the restore capsule beyond its text
};
const NamesStyle NAMES;

// The separator between the rows of the names page: a row line that starts under
// the rows' texts.
class BoxLine : public QWidget
{
public:
    // The lead is 68 because 16 of side padding, a 40 tile and a 12 gap come before a row's text.
    // It is a number of its own, not computed, so a change to `side`, `tile` or `rowGap` has to be
    // carried into `lineLead` by hand.
    BoxLine()
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->addSpacing(NAMES.lineLead);
        row->addWidget(new MRowLine, 1);
    }
};

// The restore button of a removed name: blue on its wash, a capsule.
class RestoreButton : public MHandButton
{
public:
    explicit RestoreButton(std::function<void()> action)
    {
        setAction(std::move(action));
        Kit::followLang(this, [this] { setText(I18n::t(QStringLiteral("החזרת השם"))); });
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // With the fixed size policy this hint is the button's actual size, so it must leave room for
    // the capsule. Fractions are rounded up before the room is added so the text is not cut: a
    // text 50.3 wide and 15.2 high gives 51 + 22 = 73 by 16 + 14 = 30.
    QSize sizeHint() const override
    {
        const QFont f = Kit::font(NAMES.restore);
        const QFontMetricsF fm(f);
        return QSize(int(std::ceil(Kit::textWidth(text(), f))) + NAMES.restoreRoom.width(),
                     int(std::ceil(fm.height())) + NAMES.restoreRoom.height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (!isEnabled())
            p.setOpacity(0.5);
        // Half the height as the corner radius makes the ends full half circles; a button 30 high
        // gets a radius of 15.
        p.fillPath(Kit::rounded(QRectF(rect()), height() / 2.0), QColor(MTint::blue().wash));
        p.setPen(QColor(MTint::blue().tint));
        p.setFont(Kit::font(NAMES.restore));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// One label and value row. The stretch between the two pushes them to opposite edges. `ltr` is for
// values such as a tax number that read left to right in whatever language the page is shown.
QWidget *kv(const QString &label, const QString &value, bool ltr)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(NAMES.side, NAMES.kvVertical, NAMES.side, NAMES.kvVertical);
    row->addWidget(Kit::text(label, NAMES.kvLabel, W::c().sub));
    row->addStretch(1);
    MText *v = Kit::text(value, NAMES.kvValue, W::c().ink, {.verbatim = true});
    const bool rtlLang = I18n::lang() == u"he" || I18n::lang() == u"ar";
    // A value runs right to left only when `ltr` is false and the language is Hebrew or Arabic. In
    // Hebrew the registered name is laid out right to left and the tax number left to right; in
    // English both are left to right.
    v->setLayoutDirection(ltr || !rtlLang ? Qt::LeftToRight : Qt::RightToLeft);
    row->addWidget(v);
    return w;
}

// Insets a separator by the side padding at both ends, so it lines up with the label and value of
// a `kv` row; `BoxLine` serves the rows that begin with a tile instead.
QWidget *lined(QWidget *line)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(NAMES.side, 0, NAMES.side, 0);
    row->addWidget(line);
    return w;
}

// Installs a column without outer margins on `w`. Callers that need uneven distances pass a gap of
// 0 and add their own spacing.
QVBoxLayout *stack(QWidget *w, int gap)
{
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(gap);
    return col;
}

} // namespace

MNames::MNames(AppModel &app, MRouter &router, QWidget *parent) : QWidget(parent), app(app), router(router)
{
    setObjectName(QStringLiteral("MNames"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::names).title(), this);
    page->setShowNew(true);
    page->setBack(true);
    box->addWidget(page);
    // The page has to exist before any of these can call redraw. Passing `this` as the receiver
    // ends the connections when the widget is destroyed.
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MNames::redraw);
    connect(&app, &AppModel::meChanged, this, &MNames::redraw);
    connect(&AppStores::of(app).feature<NamesStore>(), &NamesStore::busyChanged, this, &MNames::redraw);
    redraw();
}

// The whole content is replaced rather than patched, so rows may keep ids and permissions as they
// were when built: the next change brings new rows.
void MNames::redraw()
{
    page->setContent(content());
}

QWidget *MNames::content()
{
    auto *w = new QWidget;
    QVBoxLayout *col = stack(w, 0);
    // The three box builders dereference the business without checking it, so this return must
    // stay ahead of them. With no business open the page is left blank.
    if (!BusinessStore::of(app).business()) {
        col->addStretch(1);
        return w;
    }
    // With no signed-in user this is false, and the page can be read but offers no adding, editing
    // or restoring.
    const bool canEdit = app.me() && app.me()->permissions.contains(QStringLiteral("settings.business"));
    col->addWidget(Kit::text(QStringLiteral("השמות שמהם אפשר להפיק מסמכים, כולם על מספר עוסק אחד"), NAMES.description,
                             W::c().sub, {.lines = 0}));
    col->addSpacing(NAMES.descriptionBelow);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(NAMES.columnGap);
    auto *first = new QWidget;
    QVBoxLayout *firstCol = stack(first, 0);
    firstCol->addWidget(registered());
    // Takes up the spare height when the other column is taller, so the registered box stays at
    // the top instead of being stretched.
    firstCol->addStretch(1);
    columns->addWidget(first, 1);
    auto *second = new QWidget;
    QVBoxLayout *secondCol = stack(second, NAMES.stackGap);
    secondCol->addWidget(namesBox(canEdit));
    // The box is null when no name was removed, and the heading is then left out with it.
    if (QWidget *gone = goneBox(canEdit)) {
        MText *heading = Kit::text(QStringLiteral("הוסרו"), NAMES.heading, W::c().sub);
        heading->setContentsMargins(NAMES.goneHead);
        secondCol->addWidget(heading);
        secondCol->addWidget(gone);
    }
    secondCol->addStretch(1);
    columns->addWidget(second, 1);
    col->addLayout(columns);
    col->addSpacing(NAMES.noteAbove);
    col->addWidget(Kit::text(QStringLiteral("דוח המע״מ ורצף המספרים משותפים לכל השמות."), NAMES.note, W::c().sub,
                             {.lines = 0}));
    col->addStretch(1);
    return w;
}

QWidget *MNames::registered()
{
    const Business &b = *BusinessStore::of(app).business();
    auto *box = new MGroupBox(QStringLiteral("העסק הרשום"), QStringLiteral("כפי שהוא רשום ברשות המיסים"), Icons::BxIdCard(),
                           MTint::green().tint, MTint::green().wash);
    box->setObjectName(QStringLiteral("registeredBox"));
    // A blank registered name gives way to the trade name, but only if that one has text; if both
    // are blank the registered name is kept as it is. Trimming serves the test alone, the shown
    // text is not trimmed.
    const QString legal = b.legalName.trimmed().isEmpty() && !b.tradeName.trimmed().isEmpty() ? b.tradeName : b.legalName;
    box->addContent(kv(QStringLiteral("שם רשום"), legal, false));
    box->addContent(lined(new MRowLine));
    box->addContent(kv(docBizIdLabel(b.entityType), b.taxId, true));
    return box;
}

QWidget *MNames::namesBox(bool canEdit)
{
    const Business &b = *BusinessStore::of(app).business();
    auto *box = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, MTint::blue().tint, MTint::blue().wash);
    box->setObjectName(QStringLiteral("namesBox"));
    // The opposite preference to the registered box: the trade name comes first. With "Alef Ltd"
    // registered and "Blue Cafe" as trade name, this row shows "Blue Cafe" and the registered box
    // "Alef Ltd".
    const QString main = b.tradeName.trimmed().isEmpty() ? b.legalName : b.tradeName;
    const QString businessLine = b.address.oneLine();
    auto *mainRow = new MGroupRow(main, businessLine.isEmpty() ? std::nullopt : std::optional<QString>(businessLine),
                               // "ראשי" alone is also the home screen's name ("Home").
                               I18n::inContext(u"main name", QStringLiteral("ראשי")), true,
                               [this] { router.go(MScreen(MScreen::Kind::settings)); },
                               new MBrandTile(app, QString(), NAMES.tile));
    // The main name goes by the empty id, in its tile as well as here, so its object name is the
    // prefix with nothing after it.
    mainRow->setObjectName(QStringLiteral("name:"));
    box->addContent(mainRow);
    for (const BrandName &n : b.shownNames()) {
        box->addContent(new BoxLine);
        // A name without an address of its own shows the business's. If that is empty too, the row
        // gets no second line at all.
        const QString line = n.address.oneLine().trimmed().isEmpty() ? businessLine : n.address.oneLine();
        // Stays an empty function without the editing permission: the name is still listed, but
        // the row has nowhere to go.
        std::function<void()> open;
        if (canEdit) {
            // The id is copied because the click comes long after `n`, a reference into the
            // business's data, has gone out of scope.
            const QString id = n.id;
            open = [this, id] { router.go(MScreen::nameform(id)); };
        }
        auto *row = new MGroupRow(n.name, line.isEmpty() ? std::nullopt : std::optional<QString>(line), std::nullopt, false,
                               open, new MBrandTile(app, n.id, NAMES.tile));
        row->setObjectName(u"name:" + n.id);
        box->addContent(row);
    }
    if (canEdit) {
        box->addContent(new BoxLine);
        // An empty id asks the name form for a new name instead of an existing one.
        auto *add = new MGroupAction(QStringLiteral("הוספת שם"), Icons::Plus(), false,
                               [this] { router.go(MScreen::nameform(QString())); });
        add->setObjectName(QStringLiteral("addName"));
        box->addContent(add);
    }
    return box;
}

QWidget *MNames::goneBox(bool canEdit)
{
    const Business &b = *BusinessStore::of(app).business();
    // Gathered before anything is built, so that an empty result can return null without leaving a
    // box behind.
    QList<BrandName> gone;
    for (const BrandName &n : b.names) {
        if (n.hidden)
            gone.append(n);
    }
    if (gone.isEmpty())
        return nullptr;
    auto *box = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, MTint::blue().tint, MTint::blue().wash);
    box->setObjectName(QStringLiteral("goneBox"));
    NamesStore &store = AppStores::of(app).feature<NamesStore>();
    for (qsizetype i = 0; i < gone.size(); ++i) {
        const BrandName &n = gone[i];
        // Separators go between rows only: three removed names get two lines.
        if (i > 0)
            box->addContent(new BoxLine);
        auto *w = new QWidget;
        w->setObjectName(u"gone:" + n.id);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(NAMES.side, NAMES.rowVertical, NAMES.side, NAMES.rowVertical);
        row->setSpacing(NAMES.rowGap);
        row->addWidget(new MBrandTile(app, n.id, NAMES.tile, std::nullopt, std::nullopt, true));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(NAMES.goneLines);
        texts->addWidget(Kit::text(n.name, NAMES.goneName, W::c().sub, {.verbatim = true}));
        if (!n.removedNote.isEmpty())
            texts->addWidget(Kit::text(n.removedLine(), NAMES.goneLine, W::c().sub, {.lines = 0}));
        row->addLayout(texts, 1);
        if (canEdit) {
            const QString id = n.id;
            // The lambda refers to the store object itself, not to the local reference, so it
            // remains valid after this function returns as long as the store lives. The id is held
            // by value.
            auto *restore = new RestoreButton([&store, id] { store.restore(id); });
            restore->setObjectName(QStringLiteral("restore"));
            // Read at build time. The store's busy signal triggers a redraw, which reads it again,
            // so the button is disabled during a restore and a second click cannot start another
            // for the same name.
            restore->setEnabled(!store.restoring(id));
            row->addWidget(restore, 0, Qt::AlignVCenter);
        }
        box->addContent(w);
    }
    return box;
}
