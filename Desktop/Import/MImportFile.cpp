/*
 * Lets the user choose files for one import source and hands them to ImportModel::upload. The
 * source's keys decide between three layouts: a backup gets a drop zone that uploads as soon as a
 * file arrives, while the uniform format and spreadsheets get a picker row with a separate read
 * button, and spreadsheets also a menu for what the file holds. Dropped and picked files both go
 * through take(), which replaces the current choice. The card then repaints through sync(), which
 * also follows the store's busy and error signals.
 */
#include "Desktop/Import/MImportFile.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/import/ImportModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Import/ImportParts.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icons.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

using namespace ImportParts;

namespace {

// The drop zone: a dashed outline (a soft fill once a file is chosen) that takes
// clicks and dropped file URLs.
class DropZone : public MHandButton
{
public:
    // The zone keeps no copy of the choice: it asks `chosen` each time it paints. Whoever changes
    // the answer must therefore call update() on the zone, as sync() does.
    DropZone(std::function<bool()> chosen, std::function<void(const QList<QUrl> &)> dropped)
        : chosen(std::move(chosen)), dropped(std::move(dropped))
    {
        setAcceptDrops(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        setMinimumHeight(importStyle().dropMinH);
    }

    // While the model reads a file the zone takes no clicks and no keys, yet a
    // file dropped meanwhile still replaces the one shown; a disabled widget would
    // refuse the drop, so the zone stays enabled and refuses the rest itself.
    void setBusy(bool on)
    {
        if (busy == on)
            return;
        busy = on;
        PointingHand::apply(this, !on);
        setFocusPolicy(on ? Qt::NoFocus : Qt::TabFocus);
        // Changing the focus policy does not take away focus the zone already holds, so it is
        // dropped here by hand.
        if (on && hasFocus())
            clearFocus();
    }
    bool isBusy() const { return busy; }

protected:
    // Returning true ends the event here, so MHandButton never sees a click or key while busy, and
    // accepting it keeps it from travelling on to the parent. Other events, drags and paints among
    // them, take the normal path.
    bool event(QEvent *event) override
    {
        if (busy) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                event->accept();
                return true;
            default:
                break;
            }
        }
        return MHandButton::event(event);
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // Any URL is welcome at this point, a web link included; sorting out the local files is
        // left to the `dropped` callback.
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent *event) override
    {
        const QList<QUrl> urls = event->mimeData()->urls();
        if (urls.isEmpty())
            return;
        event->acceptProposedAction();
        dropped(urls);
    }
    void paintEvent(QPaintEvent *) override
    {
        const ImportStyle &s = importStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Drawn one pixel inside the widget so the outline is not cut off at its edges.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (chosen()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(W::c().soft));
            p.drawRoundedRect(r, s.dropRadius, s.dropRadius);
            return;
        }
        QColor ink(W::c().ink);
        // Scales the alpha the colour already has instead of replacing it: an ink at 1.0 ends at
        // 0.25, one at 0.8 at 0.2.
        ink.setAlphaF(ink.alphaF() * 0.25);
        QPen pen(ink, s.dropLine);
        // Qt measures dashes in units of the pen width, so changing dropLine also stretches or
        // shrinks the dashes.
        pen.setDashPattern(s.dropDashes);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, s.dropRadius, s.dropRadius);
    }

private:
    std::function<bool()> chosen;
    std::function<void(const QList<QUrl> &)> dropped;
    bool busy = false;
};

} // namespace

MImportFile::MImportFile(AppModel &app, ImportModel &m, ImportSource source, std::function<void()> back,
                         QWidget *parent)
    : QWidget(parent), app(app), m(m), src(std::move(source)), onBack(std::move(back))
{
    // The suffix is tested first, so a source whose key ends in "-backup" is a backup whatever its
    // upload key says. Whatever matches neither test is treated as a spreadsheet. This must stay
    // ahead of the layout code below, which branches on it, as do types(), pickFiles(), take() and
    // read().
    kindOf = src.source.endsWith(u"-backup") ? Variant::backup
             : uploadKey() == u"openformat"  ? Variant::openformat
                                             : Variant::sheet;
    const ImportStyle &s = importStyle();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *c = new MCard(s.cardPad);
    outer->addWidget(c);
    c->addWidget(Kit::text(src.name, s.title, W::c().ink));
    MText *h = Kit::text(hint(), s.hint, W::c().sub, {.lines = 0});
    c->addWidget(padded(h, s.hintGap));
    if (kindOf == Variant::backup) {
        c->addWidget(backupZone());
    } else {
        c->addWidget(pickerRow());
        if (kindOf == Variant::sheet) {
            menu = new MFloatMenu(QStringLiteral("מה יש בקובץ"), W::c().card);
            menu->setObjectName(QStringLiteral("kindMenu"));
            QList<MFloatMenu::Option> options;
            for (const auto &[key, label] : sheetKinds())
                options.append({key, label});
            menu->setOptions(options);
            menu->setFixedWidth(s.menuWidth);
            // The pick goes through setKind(), whose sync() writes the chosen label back onto the
            // menu.
            menu->setPick([this](const QString &key) { setKind(key); });
            auto *holder = column(0);
            holder->setContentsMargins(0, importStyle().menuTop, 0, 0);
            holder->layout()->addWidget(menu);
            holder->layout()->setAlignment(menu, Qt::AlignLeading);
            c->addWidget(holder);
        }
    }
    errorLine = Kit::errorText(QString(), s.hint, {.verbatim = true, .lines = 0});
    errorLine->setObjectName(QStringLiteral("fileError"));
    c->addWidget(padded(errorLine, importStyle().errorTop));
    QList<QWidget *> buttons;
    // A backup has no read button because take() starts its upload at once; sync() checks the
    // pointer before using it.
    if (kindOf != Variant::backup) {
        readBtn = new MBtn(QStringLiteral("קריאת הקובץ"), MBtnKind::blue, [this] { read(); });
        readBtn->setObjectName(QStringLiteral("readFile"));
        buttons.append(readBtn);
    }
    backBtn = new MBtn(QStringLiteral("מקור אחר"), MBtnKind::ghost, [this] { onBack(); });
    backBtn->setBackArrow(true);
    backBtn->setObjectName(QStringLiteral("otherSource"));
    buttons.append(backBtn);
    buttons.append(nullptr);
    QWidget *r = row(buttons, s.buttonGap);
    r->setContentsMargins(0, importStyle().buttonsTop, 0, 0);
    c->addWidget(r);
    connect(&m, &ImportModel::busyChanged, this, [this] { sync(); });
    connect(&m, &ImportModel::errChanged, this, [this] { sync(); });
    // Comes last because sync() writes to the error line and to whichever widgets this variant has
    // built; it gives them their first texts and states.
    sync();
}

// The key the store uploads under. With a blank `upload` the source's own key stands in: source
// "openformat" with no upload key still yields "openformat", and so selects that variant in the
// constructor.
QString MImportFile::uploadKey() const
{
    return isBlank(src.upload) ? src.source : src.upload;
}

// One string may carry several patterns separated by spaces, as with the two TXT names that belong
// together or the three spreadsheet extensions.
QStringList MImportFile::types() const
{
    switch (kindOf) {
    case Variant::backup:
        return {QStringLiteral("*.zip")};
    case Variant::openformat:
        return {QStringLiteral("*.zip"), QStringLiteral("INI.TXT BKMVDATA.TXT")};
    case Variant::sheet:
        break;
    }
    return {QStringLiteral("*.xlsx *.xlsm *.csv")};
}

QString MImportFile::hint() const
{
    if (!src.hint.isEmpty())
        return src.hint;
    if (uploadKey() == u"openformat")
        return QStringLiteral("בתוכנה הקודמת: דוחות › ייצוא במבנה אחיד (הוראה 36). בחשבונית ירוקה: ניהול שוטף › דוחות › מבנה קבצים אחיד. מעלים את קובץ ה-zip כמו שהוא, או את INI.TXT ו-BKMVDATA.TXT. הקובץ אינו כולל מספרי הקצאה, כתובות דוא״ל ועיצוב.");
    return QStringLiteral("קובץ Excel או CSV שבשורה הראשונה שמות העמודות (שם, ח.פ., דוא״ל, טלפון, כתובת; לפריטים: שם, מחיר, מק״ט).");
}

// The order of the tests matters. Reading hides everything else; with nothing picked the first
// prompt shows even if the store has an error; only a picked file together with an error asks to
// choose it again.
QString MImportFile::small() const
{
    if (m.busy())
        return QStringLiteral("קוראים את הקובץ…");
    if (picks.isEmpty())
        return QStringLiteral("לוחצים כדי לבחור את הקובץ, או גוררים אותו לכאן");
    if (m.err())
        return QStringLiteral("לוחצים כדי לבחור אותו שוב, או קובץ אחר");
    return QStringLiteral("לוחצים כדי לבחור קובץ אחר");
}

QWidget *MImportFile::backupZone()
{
    const ImportStyle &s = importStyle();
    auto *holder = column(0);
    holder->setContentsMargins(0, s.sectionGap, 0, 0);
    // Takes the first local file and ignores the rest: dropping a web link, a.zip and b.zip picks
    // a.zip. A drop without local files leaves the current choice alone.
    auto *dz = new DropZone([this] { return !picks.isEmpty(); }, [this](const QList<QUrl> &urls) {
        const QList<QUrl> files = droppedFiles(urls);
        if (!files.isEmpty())
            take({files.first()});
    });
    dz->setObjectName(QStringLiteral("dropZone"));
    dz->setAction([this] { pickFiles(); });
    zone = dz;
    auto *label = new QVBoxLayout(dz);
    label->setContentsMargins(s.cardPad, s.dropV, s.cardPad, s.dropV);
    label->setSpacing(s.dropGap);
    label->addStretch(1);
    zoneSpin = new MSpinner(MSpinner::Size::Regular);
    zoneIcon = new MIcon(Icons::Upload(), s.dropIcon, W::c().icon);
    zoneName = Kit::text(QString(), s.dropEmpty, W::c().ink, {.verbatim = true});
    zoneSmall = Kit::text(QString(), s.dropSmall, W::c().sub, {.verbatim = true});
    for (QWidget *w : {static_cast<QWidget *>(zoneSpin), zoneIcon, static_cast<QWidget *>(zoneName),
                       static_cast<QWidget *>(zoneSmall)}) {
        // The icon, spinner and texts cover part of the zone; letting the mouse through them makes
        // a click on them reach the zone itself.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(w, 0, Qt::AlignHCenter);
    }
    label->addStretch(1);
    holder->layout()->addWidget(dz);
    auto *how = new MBtn(QStringLiteral("איך מורידים את הגיבוי"), MBtnKind::link, [this] {
        WebOpen::https(app.serverUrl() + u"/#import");
    });
    how->setObjectName(QStringLiteral("howTo"));
    how->setSmall(true);
    QWidget *r = row({how, nullptr}, 0);
    r->setContentsMargins(0, importStyle().howTop, 0, 0);
    holder->layout()->addWidget(r);
    return holder;
}

QWidget *MImportFile::pickerRow()
{
    const ImportStyle &s = importStyle();
    class Outline : public QWidget
    {
    public:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            Kit::HighQuality hq(p);
            Kit::strokeRounded(p, QRectF(rect()), importStyle().pickerRadius, 1, QColor(W::c().hairline), true);
        }
    };
    auto *box = new Outline;
    box->setObjectName(QStringLiteral("pickerRow"));
    box->setMinimumHeight(s.pickerMinH);
    auto *r = new QHBoxLayout(box);
    const int side = importStyle().pickerSide;
    r->setContentsMargins(side, 0, side, 0);
    r->setSpacing(side);
    // Left empty here; sync() fills in the file names or the prompt and picks the colour to match.
    pickedLine = Kit::text(QString(), Type::body, W::c().muted, {.verbatim = true, .lines = 2});
    r->addWidget(pickedLine, 1);
    auto *choose = new MBtn(QStringLiteral("בחירה"), MBtnKind::grey, [this] { pickFiles(); });
    choose->setObjectName(QStringLiteral("chooseFiles"));
    choose->setSmall(true);
    r->addWidget(choose);
    auto *holder = column(0);
    holder->setContentsMargins(0, importStyle().fieldsTop, 0, 0);
    holder->layout()->addWidget(box);
    return holder;
}

void MImportFile::setKind(const QString &key)
{
    sheetKind = key;
    sync();
}

QList<QUrl> MImportFile::droppedFiles(const QList<QUrl> &urls)
{
    QList<QUrl> out;
    for (const QUrl &u : urls) {
        if (u.isLocalFile())
            out.append(u);
    }
    return out;
}

void MImportFile::pickFiles()
{
    // The busy zone already swallows clicks and keys, and this guard stops any other route to its
    // action. The other variants may still choose files while the store is busy.
    if (kindOf == Variant::backup && m.busy())
        return;
    FilePanels::pick(this, types(), many(), [this](const QList<QUrl> &chosen) {
        // An empty list, as when nothing was chosen, keeps the earlier files instead of clearing
        // them.
        if (!chosen.isEmpty())
            take(chosen);
    });
}

// Replaces the choice, never adds to it: picking a.csv and then b.csv leaves only b.csv. A backup
// is cut to one file here as well, so the limit holds for both the panel and a drop.
void MImportFile::take(const QList<QUrl> &urls)
{
    const QList<QUrl> kept = kindOf == Variant::backup ? urls.mid(0, 1) : urls;
    QList<Picked> next;
    for (const QUrl &u : kept) {
        QString name = u.fileName();
        if (isBlank(name) || name == u"/")
            name = QStringLiteral("file");
        next.append(Picked{u, name});
    }
    // Set before the error is cleared, because errChanged runs sync() and that must already see
    // the new files. The old error goes since it spoke of the previous choice.
    picks = next;
    if (m.err())
        m.setErr(std::nullopt);
    sync();
    // Last step, after the new name is on screen; for a backup, choosing the file is the whole
    // command.
    if (kindOf == Variant::backup && !picks.isEmpty())
        m.upload(uploadKey(), QString(), picks, src.name);
}

void MImportFile::read()
{
    // The kind is passed for spreadsheets only; other variants send an empty string. The button
    // that leads here is disabled while no file is picked.
    m.upload(uploadKey(), kindOf == Variant::sheet ? sheetKind : QString(), picks, src.name);
}

// Derives every visible state afresh from the store, the picks and the sheet kind, so it can be
// called at any time and in any number. Widgets that belong to a single variant are tested first,
// since the other variants do not build them.
void MImportFile::sync()
{
    const bool busy = m.busy();
    if (zone) {
        // backupZone() puts a DropZone in this pointer, which is what makes the cast valid.
        static_cast<DropZone *>(zone)->setBusy(busy);
        zoneSpin->setVisible(busy);
        zoneIcon->setVisible(!busy);
        // Only the prompt is translated; a file name is shown exactly as it is.
        zoneName->setText(picks.isEmpty() ? I18n::t(QStringLiteral("מוסיפים כאן את קובץ הגיבוי")) : picks.first().name);
        zoneName->setFont(picks.isEmpty() ? importStyle().dropEmpty : importStyle().dropName);
        zoneSmall->setText(I18n::t(small()));
        // The switch between dashed outline and soft fill depends on the picks, which the zone
        // cannot see changing, so it is told to repaint.
        zone->update();
    }
    if (pickedLine) {
        QStringList names;
        for (const Picked &p : picks)
            names.append(p.name);
        pickedLine->setText(picks.isEmpty() ? I18n::t(QStringLiteral("בחירת קבצים")) : names.join(QStringLiteral(", ")));
        pickedLine->setColor(picks.isEmpty() ? W::c().muted : W::c().ink);
    }
    if (menu) {
        const std::optional<QString> label = sheetKindLabel(sheetKind);
        // A kind with no known label leaves the menu's text empty.
        menu->setText(label ? I18n::t(*label) : QString());
    }
    errorLine->setText(I18n::t(m.err().value_or(QString())));
    errorLine->setVisible(m.err().has_value());
    errorLine->parentWidget()->setVisible(m.err().has_value());
    if (readBtn) {
        readBtn->setTitle(busy ? QStringLiteral("קוראים…") : QStringLiteral("קריאת הקובץ"));
        readBtn->setBusy(busy);
        readBtn->setDisabled(picks.isEmpty());
    }
}
