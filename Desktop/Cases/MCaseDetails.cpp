// The details tab of the page of one case: the case's own details and fee
// terms, its documents-and-collection switches (saved at once), its files, and
// the actions on the case as a whole.

#include "Desktop/Cases/MCase.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseStyle.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct DetailsStyle
{
    // Sizes and faces shared by the rows of this tab; a row's height here is a minimum, so a
    // longer text can still make it taller.
    Type::Face kv = Type::control.at(Type::REGULAR);
    int kvHeight = 34;
    int labelGap = 12; // between a row's label and its value or switch
    int switchHeight = 40;
    int fileHeight = 36;
    int fileGap = 8; // between a file's icon, its name and its remove mark
    qreal fileIcon = 17;
    qreal fileLink = 14.3; // MLink's nominal size: 12.155 drawn
    Type::Face none = Type::caption;
    int addGap = 6;
    int actionsGap = 10;
};

const DetailsStyle &detailsStyle()
{
    static const DetailsStyle s;
    return s;
}

// Joins the parts that hold text, so no separator is left hanging: {"A", ""} gives "A", {"A", "B"}
// gives "A · B", and two empty parts give an empty string, which detailsCards takes as the sign to
// leave the whole row out.
QString joined(const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts) {
        if (!p.isEmpty())
            kept.append(p);
    }
    return kept.join(u" · ");
}

} // namespace

// The label is given as source text, while the value is drawn verbatim. A caller with a fixed
// phrase as its value therefore translates it first, and the case's own data goes in as it stands.
QWidget *MCase::kv(const QString &label, const QString &value)
{
    const DetailsStyle &st = detailsStyle();
    auto *w = new QWidget;
    w->setMinimumHeight(st.kvHeight);
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(st.labelGap);
    line->addWidget(Kit::text(label, st.kv, W::c().sub), 0, Qt::AlignTop);
    line->addStretch(1);
    MText *v = Kit::text(value, st.kv.at(Type::SEMIBOLD), W::c().ink, {.verbatim = true});
    line->addWidget(v, 0, Qt::AlignTop);
    return w;
}

// Makes a labelled switch that reports a change through `set`. With `enabled` false the widget
// still takes clicks: it is only dimmed here, and the refusal is in the handler below, so the two
// checks belong together.
QWidget *MCase::switchRow(const QString &label, bool on, bool enabled, std::function<void(bool)> set,
                          const QString &name)
{
    const DetailsStyle &st = detailsStyle();
    auto *w = new QWidget;
    w->setObjectName(name);
    w->setMinimumHeight(st.switchHeight);
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(st.labelGap);
    line->addWidget(Kit::text(label, st.kv, W::c().ink), 1);
    auto *sw = new MSwitch(on);
    sw->setObjectName(QStringLiteral("switch"));
    if (!enabled) {
        auto *dim = new QGraphicsOpacityEffect(sw);
        dim->setOpacity(0.5);
        sw->setGraphicsEffect(dim);
    }
    connect(sw, &MSwitch::onChanged, w, [sw, on, enabled, set = std::move(set)](bool now) {
        if (!enabled) {
            // An unusable switch stays as the case has it and sends nothing.
            QSignalBlocker hold(sw);
            // The click has already flipped the switch, so it is put back to the value the row was
            // built with. With its signals held, putting it back cannot run this handler a second
            // time.
            sw->setOn(on);
            return;
        }
        set(now);
    });
    line->addWidget(sw);
    return w;
}

// Builds the cards afresh from `c`, which is read only during this call; handlers that run later
// keep their own copies of what they need. `edit` decides whether the switches work and whether
// files can be added or removed.
QWidget *MCase::detailsCards(const LegalCase &c, bool edit)
{
    const CaseStyle &cs = caseStyle();
    const DetailsStyle &st = detailsStyle();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(cs.gap);

    auto *lcase = new MCard(cs.detailsPad);
    lcase->setObjectName(QStringLiteral("caseCard"));
    lcase->addWidget(new MCardHead(QStringLiteral("התיק")));
    if (!c.caseNumber.isEmpty())
        lcase->addWidget(kv(QStringLiteral("מספר תיק"), c.caseNumber));
    if (const QString f = joined({c.field, c.court}); !f.isEmpty())
        lcase->addWidget(kv(QStringLiteral("תחום"), f));
    if (const QString o = joined({c.opposing, c.rare().opposingId}); !o.isEmpty())
        lcase->addWidget(kv(QStringLiteral("הצד שכנגד"), o));
    lcase->addWidget(kv(QStringLiteral("שיטת חיוב"), caseFeeText(c)));
    // The billing unit has a meaning only where time is counted, so the other fee kinds get no
    // such row.
    if (c.feeKind == u"hourly" || c.feeKind == u"retainer")
        lcase->addWidget(kv(QStringLiteral("יחידת חיוב"), I18n::plural(c.unitMinutes, QStringLiteral("דקה אחת"), QStringLiteral("{0} דקות"))));
    // Any value other than "tax_invoice", an empty one included, shows the second wording.
    lcase->addWidget(kv(QStringLiteral("דרישת שכר טרחה"),
                        I18n::t(c.feeDoc == u"tax_invoice" ? QStringLiteral("חשבונית מס")
                                                           : QStringLiteral("חשבון עסקה, ובתשלום מס-קבלה"))));
    col->addWidget(lcase);

    auto *docs = new MCard(cs.detailsPad);
    docs->setObjectName(QStringLiteral("collectCard"));
    docs->addWidget(new MCardHead(QStringLiteral("מסמכים וגבייה")));
    docs->addWidget(kv(QStringLiteral("אגרות ע״ש הלקוח"), I18n::t(QStringLiteral("קבלה בלבד, ללא מס"))));
    // The reminder switch asks for this permission on top of `edit`; the two trust switches below
    // ask for `edit` alone.
    const bool clientsEdit = app.hasPermission(QStringLiteral("clients.edit"));
    docs->addWidget(switchRow(QStringLiteral("תזכורת אוטומטית באיחור"), c.remind, edit && clientsEdit,
                              [this](bool on) { m->setFlag(QStringLiteral("remind"), on); }, QStringLiteral("remind")));
    docs->addWidget(switchRow(QStringLiteral("ניהול כספי פיקדון בתיק"), c.trustOn, edit,
                              [this](bool on) { m->setFlag(QStringLiteral("trustOn"), on); }, QStringLiteral("trustOn")));
    // Whether the client's page shows the balance matters only while the case manages trust money,
    // so this row comes and goes with the switch above it.
    if (c.trustOn)
        docs->addWidget(switchRow(QStringLiteral("יתרת הפיקדון בדף ללקוח"), c.pageTrust, edit,
                                  [this](bool on) { m->setFlag(QStringLiteral("pageTrust"), on); },
                                  QStringLiteral("pageTrust")));
    col->addWidget(docs);

    auto *files = new MCard(cs.detailsPad);
    files->setObjectName(QStringLiteral("filesCard"));
    files->addWidget(new MCardHead(QStringLiteral("קבצים")));
    // Files tied to an expense are left out of this card, and the emptiness test below counts what
    // remains. A case whose files all carry an expenseId thus shows as having none.
    QList<CaseFile> listed;
    for (const CaseFile &f : c.files) {
        if (f.expenseId.isEmpty())
            listed.append(f);
    }
    // When editing is allowed, an empty list shows the add button alone instead of this text.
    if (listed.isEmpty() && !edit)
        files->addWidget(Kit::text(QStringLiteral("אין קבצים"), st.none, W::c().muted));
    for (const CaseFile &f : listed) {
        auto *row = new QWidget;
        row->setObjectName(u"file:" + f.id);
        row->setMinimumHeight(st.fileHeight);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(st.fileGap);
        line->addWidget(new MIcon(Icons::Docs(), st.fileIcon, W::lw().LW_INDIGO));
        auto *link = new MLink(f.name, st.fileLink);
        link->setObjectName(QStringLiteral("save"));
        // The whole CaseFile is copied into the action, since the click comes after `c` may have
        // been replaced. The removal below needs no more than the id and copies just that.
        link->setAction([this, f] { m->download(f, FilePanels::saver(this)); });
        line->addWidget(link);
        line->addStretch(1);
        if (edit) {
            auto *remove = new MCaseRemove(I18n::t(QStringLiteral("הסרת הקובץ")));
            remove->setObjectName(QStringLiteral("remove"));
            remove->setAction([this, id = f.id] { m->removeFile(id); });
            line->addWidget(remove);
        }
        files->addWidget(row);
    }
    if (edit) {
        auto *add = new MBtn(QStringLiteral("הוספת קובץ"), MBtnKind::grey, [this] {
            FilePanels::pick(this, CASE_FILE_TYPES(), true, [this](const QList<QUrl> &chosen) {
                QStringList paths;
                for (const QUrl &u : chosen)
                    paths.append(u.toLocalFile());
                m->addFiles(paths);
            });
        });
        add->setObjectName(QStringLiteral("addFile"));
        add->setSmall(true);
        add->setIcon(Icons::Plus());
        files->contentLayout()->addSpacing(st.addGap);
        auto *holder = new QHBoxLayout;
        holder->addWidget(add);
        holder->addStretch(1);
        files->contentLayout()->addLayout(holder);
    }
    col->addWidget(files);
    col->addWidget(caseActions(c));
    return w;
}

// Chooses the buttons by the case's state and the user's rights. An active case that may be
// drafted offers edit and close, a closed one edit and reopen. The client page button does not
// depend on canDraft: it needs the sending permission and an active case.
QWidget *MCase::caseActions(const LegalCase &c)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("caseActionsRow"));
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(detailsStyle().actionsGap);
    const bool draft = m->canDraft();
    if (app.hasPermission(QStringLiteral("documents.send")) && c.active) {
        auto *page = new MBtn(QStringLiteral("דף ללקוח"), MBtnKind::grey, [this] { m->setSheet(QStringLiteral("page")); });
        page->setObjectName(QStringLiteral("casePage"));
        line->addWidget(page);
    }
    if (draft) {
        // The id is copied, as `c` is a reference that need not live until the click.
        auto *change = new MBtn(QStringLiteral("עריכה"), MBtnKind::grey, [this, id = c.id] {
            m->editing();
            router.go(MScreen::caseForm(id));
        });
        change->setObjectName(QStringLiteral("editCase"));
        line->addWidget(change);
    }
    if (draft && c.active) {
        auto *close = new MBtn(QStringLiteral("סגירת תיק"), MBtnKind::danger, [this] { m->setSheet(QStringLiteral("close")); });
        close->setObjectName(QStringLiteral("closeCase"));
        line->addWidget(close);
    }
    if (draft && !c.active) {
        auto *again = new MBtn(QStringLiteral("פתיחת התיק מחדש"), MBtnKind::grey, [this] { m->reopen(); });
        again->setObjectName(QStringLiteral("reopenCase"));
        // Read once, when the row is built, so the row has to be built again to show that the work
        // has ended.
        again->setBusy(m->busy());
        line->addWidget(again);
    }
    // Takes up the spare width, so the buttons stay together at the leading edge however few are
    // drawn.
    line->addStretch(1);
    return w;
}
