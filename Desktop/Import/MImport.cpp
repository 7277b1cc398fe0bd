/*
 * The import screen shows whatever ImportModel holds at the moment. The model's signals lead to
 * refresh(), which takes from wantedCase() a string key for the view that is due and has build()
 * turn it into the body; caseKey remembers the one on view, so a step being filled in is not
 * rebuilt under the user. The sheets follow the same pattern beside it: asked and openedKey say
 * what is wanted, and syncSheet() compares a key made from them with sheetKey. Clicks go through
 * the small setters or straight to the model, whose signals then bring the screen up to date.
 */
#include "Desktop/Import/MImport.h"

#include "Core/data/BucketPut.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/import/ImportScreenTexts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MInfoButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Import/ImportParts.h"
#include "Desktop/Import/MImportApi.h"
#include "Desktop/Import/MImportFile.h"
#include "Desktop/Import/MImportReview.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace ImportParts;

namespace {

// A row of the home's boxes whose subline wraps (the sources' notes are long).
MGroupRow *homeRow(const QString &title, const std::optional<QString> &sub, const std::optional<QString> &chip,
                bool good, std::function<void()> action, QWidget *lead)
{
    auto *row = new MGroupRow(title, sub, chip, good, std::move(action), lead);
    // A row can be without a subline, and then there is no text to change. Zero lines means no
    // limit.
    if (row->subText())
        row->subText()->setMaxLines(0);
    return row;
}

} // namespace

MImport::MImport(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(AppStores::of(app).feature<ImportModel>())
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::importer).title(), this);
    page->setShowNew(true);
    outer->addWidget(page);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    holder = new QWidget;
    holder->setMaximumWidth(importStyle().maxWidth);
    holderBox = new QVBoxLayout(holder);
    holderBox->setContentsMargins(0, 0, 0, 0);
    // The holder takes all the width up to its maximum, and the stretch of 0 gets only what is
    // left: on a page 1200 wide the holder has 900 and 300 stay empty at the trailing side.
    row->addWidget(holder, 1);
    row->addStretch(0);
    page->setContent(content);

    const auto redraw = [this] { refresh(); };
    // Anything that wantedCase() or the home reads has its signal here. Redrawing on all of them
    // is cheap for the steps, since refresh() returns early when the same step is still due.
    for (auto signal : {&ImportModel::loadErrorChanged, &ImportModel::sourcesChanged, &ImportModel::sendingChanged,
                        &ImportModel::autoPlanChanged, &ImportModel::stateChanged, &ImportModel::historyChanged,
                        &ImportModel::backupsChanged, &ImportModel::unsentChanged, &ImportModel::errChanged,
                        &ImportModel::busyChanged, &ImportModel::stoppedChanged})
        connect(&m, signal, this, redraw);
    connect(&m, &ImportModel::stateChanged, this, [this] {
        // A new run leads from a source's step to its progress, and home after.
        const bool has = m.state().has_value();
        // Only the change from no run to a run clears the pick; later changes within the run leave
        // it alone. By then the view already follows the run, so clearing the pick matters for
        // afterwards: left set, it would bring the source's step back once the run is gone.
        if (has && !hadState)
            setPick(std::nullopt);
        hadState = has;
    });
    connect(&m, &ImportModel::autoPlanChanged, this, [this] {
        // So does a plan: once it is closed the home shows again.
        const bool has = m.autoPlan().has_value();
        if (has && !hadPlan)
            setPick(std::nullopt);
        hadPlan = has;
    });
    // Connected apart from the redraw because refresh() can return before it reaches syncSheet(),
    // as it does over a step it keeps, and an open sheet would then miss the change.
    for (auto signal : {&ImportModel::historyChanged, &ImportModel::backupsChanged, &ImportModel::busyChanged})
        connect(&m, signal, this, [this] { syncSheet(); });
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, [this] { refresh(); });
    // Taken from the model, so a run or a plan that was there before this screen does not count as
    // a new one.
    hadState = m.state().has_value();
    hadPlan = m.autoPlan().has_value();
    // The first body is built here, before the widget is visible; the model is started later, by
    // showEvent().
    refresh();
    // What it put together of translated words is put together again in a new
    // language. The review, which a refresh keeps as it is, is made again with the
    // choices made in it.
    Kit::redoOnLang(this, [this] {
        const MImportReview *was = caseKey.startsWith(u"review:") ? qobject_cast<MImportReview *>(body) : nullptr;
        if (!was) {
            refresh();
            return;
        }
        // Read before the refresh, which disposes of the old review.
        const bool reports = was->inReports();
        const bool business = was->useBusiness();
        // With the key emptied, refresh() no longer finds the same case on view and has to build
        // the review again.
        caseKey.clear();
        refresh();
        // Cast again, because body now points to a new widget, and the choices are put back only
        // if that is a review too.
        if (auto *now = qobject_cast<MImportReview *>(body)) {
            now->setInReports(reports);
            now->setUseBusiness(business);
        }
    });
}

MImport::~MImport()
{
    // Needed besides hideEvent(): when a visible widget is destroyed, the base class hides it
    // after this class's part is gone, so the override above no longer runs.
    m.setOnScreen(false);
}

void MImport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m.setOnScreen(true);
    m.setOpenAsk(false);
    // Runs at every showing, not only the first, and after the model has been told that it is on
    // screen.
    m.start();
}

void MImport::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m.setOnScreen(false);
}

void MImport::setPick(std::optional<QString> key)
{
    // An unchanged pick stops here, so the signal handlers can call this freely without a needless
    // rebuild.
    if (picked == key)
        return;
    picked = std::move(key);
    refresh();
}

void MImport::setConfirm(std::optional<QString> value)
{
    // The value is a prefix and an id, such as "undo:7" or "drop:7"; confirmSheet() takes any
    // other value as a question about the current run. No value closes the question.
    if (asked == value)
        return;
    asked = std::move(value);
    syncSheet();
}

void MImport::setOpened(std::optional<QString> value)
{
    // Holds "h:" and a batch's id or "b:" and a kept backup's id; syncSheet() tells the two lists
    // apart by that prefix.
    if (openedKey == value)
        return;
    openedKey = std::move(value);
    syncSheet();
}

void MImport::pickSource(const QString &key)
{
    // The home and the steps share the model's one error, so it is cleared on the way in and, in
    // leaveSource(), on the way out. Otherwise an error from a step could show up under the unsent
    // backup on the home.
    m.setErr(std::nullopt);
    setPick(key);
}

void MImport::leaveSource()
{
    setPick(std::nullopt);
    m.setErr(std::nullopt);
}

// ---- Choosing what shows ----

QString MImport::wantedCase() const
{
    // The order is the priority: an error hides everything, then come missing sources, an upload,
    // a plan, and the run itself. The pick counts only when none of these is there, so a run that
    // starts takes the screen over from a source's step.
    if (m.loadError())
        return QStringLiteral("error");
    if (!m.sources())
        return QStringLiteral("loading");
    if (m.sending())
        return QStringLiteral("sending");
    if (m.autoPlan())
        return QStringLiteral("auto");
    if (!m.state()) {
        if (picked) {
            // A pick that is not among the sources falls through to the home.
            for (const ImportSource &s : *m.sources()) {
                if (s.source == *picked)
                    return (s.kind == u"file" ? u"file:" : u"api:") + s.source;
            }
        }
        return QStringLiteral("home");
    }
    // The batch's id is part of the key, so another batch that is ready gets a new review, while
    // the same one keeps its widget.
    if (m.state()->batch.status == u"ready")
        return u"review:" + m.state()->batch.id;
    return u"state:" + m.state()->batch.status;
}

void MImport::refresh()
{
    // Back leads out of a picked source; once there is a run, the pick no longer decides the view
    // and the button goes away.
    page->setBack(picked.has_value() && !m.state());
    const QString key = wantedCase();
    // The store forgot its sources (another business): it opens again while in view.
    if (key == u"loading" && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                m.start();
        });
    // These three hold what the user has typed or chosen, so they stay while their key is the
    // same. The home, the plan and the run's other states are rebuilt at each refresh and must
    // keep nothing of their own.
    const bool keeps = key.startsWith(u"file:") || key.startsWith(u"api:") || key.startsWith(u"review:");
    if (key == caseKey && body && keeps)
        return;
    // An upload reports often, so its bar and percentage are changed in place. The percentage is
    // cut, not rounded: 0.426 reads 42%.
    if (key == caseKey && body && key == u"sending") {
        if (sendBar && m.sending()) {
            sendBar->setValue(*m.sending());
            sendText->setText(QString::number(int(*m.sending() * 100)) + u'%');
        }
        return;
    }
    caseKey = key;
    if (body)
        Kit::dispose(body);
    // The old body is already disposed of and caseKey already new, so build() must return a widget
    // for every key that wantedCase() can give.
    body = build(key);
    holderBox->addWidget(body, 0, Qt::AlignTop);
    syncSheet();
}

// The key must come straight from wantedCase(): each branch opens an optional of the model without
// a check, relying on the key to say that it is filled.
QWidget *MImport::build(const QString &key)
{
    if (key == u"error")
        return new MError(*m.loadError(), [this] { m.start(); });
    if (key == u"loading")
        return new MLoading;
    if (key == u"sending")
        return sendingView(*m.sending());
    if (key == u"auto")
        return autoView(*m.autoPlan());
    if (key.startsWith(u"file:") || key.startsWith(u"api:")) {
        // Cuts the kind off at the first colon: "api:x" gives "x", and a colon inside the source's
        // own name would survive.
        const QString source = key.mid(key.indexOf(u':') + 1);
        for (const ImportSource &s : *m.sources()) {
            if (s.source != source)
                continue;
            if (s.kind == u"file")
                return new MImportFile(app, m, s, [this] { leaveSource(); });
            return new MImportApi(m, s, [this] { leaveSource(); });
        }
    }
    if (key == u"home")
        return home(*m.sources());
    // What remains is a run, so "review:" and "state:" keys both end here.
    return stateView(*m.state());
}

// ---- The home ----

QWidget *MImport::home(const QList<ImportSource> &sources)
{
    const ImportStyle &s = importStyle();
    QVBoxLayout *box = nullptr;
    QWidget *col = column(s.sectionGap, &box);
    box->addWidget(Kit::text(QStringLiteral("מעבירים ל-Pelvo לקוחות, פריטים ומסמכים מהתוכנה הקודמת"), s.lead, W::c().sub,
                             {.lines = 0}));
    auto *columns = new QWidget;
    auto *two = new QHBoxLayout(columns);
    two->setContentsMargins(0, 0, 0, 0);
    two->setSpacing(s.columnGap);
    // Equal stretch gives each column half of the width, and the top alignment keeps the shorter
    // one from being spread over the taller one's height.
    two->addWidget(homeFirstColumn(sources), 1, Qt::AlignTop);
    two->addWidget(homeSecondColumn(), 1, Qt::AlignTop);
    box->addWidget(columns);
    return col;
}

QWidget *MImport::homeFirstColumn(const QList<ImportSource> &sources)
{
    const ImportStyle &s = importStyle();
    QVBoxLayout *box = nullptr;
    QWidget *col = column(s.columnGap, &box);
    auto *backups = new MGroupBox(QStringLiteral("ממשיכים מאיפה שעצרתם"), QStringLiteral("פרטי הכניסה שלכם לא חשופים ל-Pelvo"),
                               Icons::BxCloud(), MTint::green().tint, MTint::green().wash);
    backups->setObjectName(QStringLiteral("backupsBox"));
    for (const BackupSource &b : BACKUP_SOURCES()) {
        backups->addContent(new MRowLine);
        // Copied for the lambda, which runs on a click long after the loop is over.
        const QString key = b.source;
        // The letter stands for the name as it reads in the language in force.
        const QString name = I18n::t(b.name);
        // The backup's set letter fits its untranslated name; when the translation differs, the
        // letter is taken from the translated one.
        backups->addContent(homeRow(name, I18n::t(b.note), std::nullopt, false, [this, key] { pickSource(key); },
                                       letterTile(name == b.name ? b.letter : leadLetter(name))));
        // The model keeps one unsent file, and its zip name tells which product's row it belongs
        // under. The error and the button to upload again appear there only, and the error only as
        // long as there is one.
        if (m.unsent() && backupZipName(*m.unsent()) == b.zipName) {
            if (m.err()) {
                MText *e = Kit::text(*m.err(), s.hint, W::c().danger, {.lines = 0});
                e->setObjectName(QStringLiteral("backupError"));
                backups->addContent(padded(e, importStyle().backupErrorV, importStyle().backupErrorV, importStyle().backupErrorSide));
            }
            // Both are copied so that the button sends the file it was drawn for, whatever the
            // model holds by the time of the click.
            const QString file = *m.unsent();
            const QString zip = b.zipName;
            auto *again = new MGroupAction(QStringLiteral("להעלות שוב את הגיבוי"), Icons::BxRefresh(), false,
                                     [this, file, zip] { m.sendBackup(file, zip, true); });
            again->setObjectName(QStringLiteral("uploadAgain"));
            backups->addContent(again);
        }
    }
    box->addWidget(backups);

    auto *info = new MInfoButton(QStringLiteral("מהיכן עוברים?"));
    info->setContent(Kit::text(QStringLiteral("מסמכים שהופקו שם נשארים כמו שהופקו: מספר, תאריך, סכומים ומספר הקצאה. המספור כאן ממשיך מהמסמך האחרון, והחיבור לתוכנה הקודמת הוא לקריאה בלבד."),
                               s.hint, W::c().ink, {.lines = 0}));
    auto *others = new MGroupBox(QStringLiteral("מהיכן עוברים?"), std::nullopt, Icons::BxSwap(), MTint::blue().tint,
                              MTint::blue().wash, nullptr, info);
    others->setObjectName(QStringLiteral("sourcesBox"));
    for (const ImportSource &src : sources) {
        // Backup sources are left out of this box; the one above has its own list of backups.
        if (src.source.endsWith(u"-backup"))
            continue;
        others->addContent(new MRowLine);
        const auto note = IMPORT_NOTES().constFind(src.source);
        // A source without a note gets no subline at all, not an empty one.
        const std::optional<QString> sub
            = note == IMPORT_NOTES().cend() ? std::nullopt : std::optional<QString>(I18n::t(*note));
        const QString key = src.source;
        const QString name = I18n::t(src.name);
        others->addContent(homeRow(name, sub, std::nullopt, false, [this, key] { pickSource(key); },
                                      lead(src.source, name)));
    }
    box->addWidget(others);
    return col;
}

QWidget *MImport::homeSecondColumn()
{
    QVBoxLayout *box = nullptr;
    QWidget *col = column(importStyle().columnGap, &box);
    // Each box appears only when it has rows. With both lists empty the column still takes its
    // half, so the first one does not widen.
    if (!m.history().isEmpty()) {
        auto *past = new MGroupBox(QStringLiteral("ייבואים קודמים"), std::nullopt, Icons::BxClock(), W::c().icon, W::c().soft);
        past->setObjectName(QStringLiteral("historyBox"));
        for (const ImportBatch &b : m.history()) {
            past->addContent(new MRowLine);
            const QString name = importName(b.source);
            const QString id = b.id;
            // A status without an entry in the table is shown as it came. The row counts as good
            // only when the batch is done.
            past->addContent(homeRow(name, historySub(b), IMPORT_STATUS().value(b.status, b.status),
                                        b.status == u"done", [this, id] { setOpened(u"h:" + id); },
                                        lead(b.source, name)));
        }
        box->addWidget(past);
    }
    if (!m.backups().isEmpty()) {
        auto *kept = new MGroupBox(
            QStringLiteral("גיבויים שמורים"),
            QStringLiteral("כל גיבוי שהועלה נשמר 30 יום. אפשר לייבא ממנו שוב, למשל אחרי ביטול ייבוא, בלי להוריד ולהעלות אותו מחדש."),
            Icons::BxCloud(), W::c().icon, W::c().soft);
        kept->setObjectName(QStringLiteral("backupsKept"));
        for (const KeptBackup &k : m.backups()) {
            kept->addContent(new MRowLine);
            const QString id = k.id;
            kept->addContent(homeRow(importDate(k.createdAt), backupSub(k), std::nullopt, false,
                                        [this, id] { setOpened(u"b:" + id); }, iconTile(Icons::BxDoc())));
        }
        box->addWidget(kept);
    }
    box->addStretch(1);
    return col;
}

// ---- The sheets ----

void MImport::syncSheet()
{
    QString key;
    const ImportBatch *batch = nullptr;
    const KeptBackup *backup = nullptr;
    // A question comes before an opened row, so only one sheet is wanted at a time.
    if (asked) {
        key = u"c:" + *asked;
    } else if (openedKey && openedKey->startsWith(u"h:")) {
        // The row is looked up in the model's present list at each call. If the batch is gone from
        // it, the key stays empty and the sheet closes by itself.
        for (const ImportBatch &b : m.history()) {
            if (u"h:" + b.id == *openedKey) {
                batch = &b;
                // The reports choice and, below, the busy state are part of the key because the
                // sheets are drawn from them: "h:7|-|idle" becomes "h:7|r|idle" when the batch is
                // put into the reports, and the sheet is built again with the switch on.
                key = *openedKey + (b.inReports ? u"|r" : u"|-");
                break;
            }
        }
    } else if (openedKey && openedKey->startsWith(u"b:")) {
        for (const KeptBackup &b : m.backups()) {
            if (u"b:" + b.id == *openedKey) {
                backup = &b;
                key = *openedKey;
                break;
            }
        }
    }
    if (!key.isEmpty())
        key += m.busy() ? u"|busy" : u"|idle";
    // Nothing to do when the right sheet is up, or when none is wanted and none was before. A
    // sheet that has gone while its key still stands is made again.
    if (key == sheetKey && (openSheet || key.isEmpty()))
        return;
    // Stored before the old sheet is disposed of, so the new key is already in force during the
    // rest of the change.
    sheetKey = key;
    if (openSheet)
        Kit::dispose(openSheet.data());
    openSheet = nullptr;
    if (key.isEmpty())
        return;
    if (asked)
        openSheet = confirmSheet(*asked);
    else if (batch)
        openSheet = historySheet(*batch);
    else if (backup)
        openSheet = backupSheet(*backup);
    if (openSheet)
        openSheet->show();
}

MSheet *MImport::confirmSheet(const QString &value)
{
    const ImportStyle &s = importStyle();
    const bool undo = value.startsWith(u"undo:");
    const bool drop = value.startsWith(u"drop:");
    // Both prefixes are five characters long, so "undo:7" and "drop:7" give "7". For a question
    // about the current run the id is not used.
    const QString id = value.mid(5);
    auto *sheet = new MSheet(drop ? QStringLiteral("מחיקת הגיבוי השמור") : QStringLiteral("ביטול הייבוא"), s.sheetWidth,
                             [this] { setConfirm(std::nullopt); }, this);
    sheet->setObjectName(QStringLiteral("confirmSheet"));
    const QString text = undo ? QStringLiteral("לבטל את הייבוא? המסמכים, ההוצאות, הלקוחות והפריטים שנוצרו בו יימחקו.")
                         : drop ? QStringLiteral("למחוק את הגיבוי השמור? מה שכבר יובא ממנו נשאר.")
                                : QStringLiteral("לבטל את הייבוא? מה שנקרא עד עכשיו לא ייכנס.");
    MText *t = Kit::text(text, Type::callout, W::c().sub, {.lines = 0});
    sheet->addContent(padded(t, s.sectionGap, s.sectionGap));
    auto *first = new MBtn(drop ? QStringLiteral("מחיקה") : QStringLiteral("ביטול הייבוא"), MBtnKind::danger,
                           [this, undo, drop, id] {
                               // The question is closed before the model acts. If it were still
                               // asked when the model turned busy, syncSheet() would build the
                               // same question again with a new key.
                               setConfirm(std::nullopt);
                               if (undo)
                                   m.undo(id);
                               else if (drop)
                                   m.dropBackup(id);
                               else
                                   m.cancel();
                           });
    first->setObjectName(QStringLiteral("confirmYes"));
    first->setWide(true);
    auto *second = new MBtn(QStringLiteral("לא עכשיו"), MBtnKind::ghost, [this] { setConfirm(std::nullopt); });
    second->setObjectName(QStringLiteral("confirmNo"));
    second->setWide(true);
    sheet->setActions(row({first, second}, importStyle().actionsGap));
    return sheet;
}

QWidget *MImport::infoBox(const QList<QWidget *> &lines)
{
    const ImportStyle &s = importStyle();
    auto *box = new MFillBox(W::c().soft, s.boxRadius);
    box->setObjectName(QStringLiteral("infoBox"));
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(s.boxSide, 0, s.boxSide, 0);
    inner->setSpacing(0);
    for (int i = 0; i < lines.size(); ++i) {
        // The rule goes before each line but the first, so three lines have two rules and none at
        // the box's edges.
        if (i > 0)
            inner->addWidget(new MRowLine);
        inner->addWidget(lines[i]);
    }
    // The gap above sits on an outer column, because a margin on the box itself would be filled
    // with its colour.
    auto *wrap = column(0);
    wrap->setContentsMargins(0, s.sectionGap, 0, 0);
    wrap->layout()->addWidget(box);
    return wrap;
}

MSheet *MImport::historySheet(const ImportBatch &batch)
{
    const ImportStyle &s = importStyle();
    auto *sheet = new MSheet(importName(batch.source), s.sheetWidth, [this] { setOpened(std::nullopt); }, this);
    sheet->setObjectName(QStringLiteral("historySheet"));
    const QString id = batch.id;
    // The app's own time decides whether the batch can still be undone, not the system clock read
    // here.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(app.nowMs(), Qt::UTC);
    // At most one button: undoing comes first, continuing is offered for a batch still open, and a
    // batch that is neither gets no buttons.
    if (batch.canUndo(now)) {
        auto *undo = new MBtn(QStringLiteral("ביטול הייבוא"), MBtnKind::danger, [this, id] {
            // The row is closed before the question is asked. A question hides an opened row
            // without forgetting it, so a key left here would bring this sheet back as soon as the
            // question is answered.
            setOpened(std::nullopt);
            setConfirm(u"undo:" + id);
        });
        undo->setObjectName(QStringLiteral("undoButton"));
        undo->setBusy(m.busy());
        undo->setWide(true);
        sheet->setActions(undo);
    } else if (IMPORT_OPEN().contains(batch.status)) {
        auto *go = new MBtn(QStringLiteral("המשך"), MBtnKind::blue, [this, id] {
            setOpened(std::nullopt);
            m.open(id);
        });
        go->setObjectName(QStringLiteral("continueButton"));
        go->setWide(true);
        sheet->setActions(go);
    }
    QList<QWidget *> lines{kv(QStringLiteral("מתי"), importDate(batch.createdAt)),
                           kv(QStringLiteral("מצב"), I18n::t(IMPORT_STATUS().value(batch.status, batch.status)))};
    if (batch.result) {
        // The kinds follow the table's order, not the result's, and a kind of which nothing was
        // created gets no line.
        for (const auto &[kind, label] : IMPORT_KINDS()) {
            const auto it = batch.result->byKind.constFind(kind);
            if (it != batch.result->byKind.cend() && it->created > 0)
                lines.append(kv(label, importCount(it->created))); // grouped as the row above writes it
        }
    }
    if (batch.status == u"done") {
        auto *toggle = new MSwitch(batch.inReports);
        toggle->setObjectName(QStringLiteral("reportsSwitch"));
        // A copy, since batch is a reference that may not last until the switch is used.
        const ImportBatch b = batch;
        connect(toggle, &MSwitch::onChanged, this, [this, b](bool on) { m.setReports(b, on); });
        QWidget *line = row({Kit::text(QStringLiteral("לכלול בדוחות המע״מ של Pelvo"), Type::control.at(Type::REGULAR),
                                       W::c().ink),
                             nullptr, toggle},
                            importStyle().switchGap);
        // The same space above and below as kv() gives, so the switch's line sits evenly among the
        // others.
        line->setContentsMargins(0, s.kvV, 0, s.kvV);
        lines.append(line);
    }
    sheet->addContent(infoBox(lines));
    return sheet;
}

MSheet *MImport::backupSheet(const KeptBackup &backup)
{
    const ImportStyle &s = importStyle();
    auto *sheet = new MSheet(importDate(backup.createdAt), s.sheetWidth, [this] { setOpened(std::nullopt); }, this);
    sheet->setObjectName(QStringLiteral("backupSheet"));
    const QString id = backup.id;
    auto *again = new MBtn(QStringLiteral("ייבוא מחדש"), MBtnKind::blue, [this, id] {
        // Closed first, as the import that follows changes the model's state and the screen behind
        // the sheet with it.
        setOpened(std::nullopt);
        m.importAgain(id);
    });
    again->setObjectName(QStringLiteral("importAgain"));
    again->setBusy(m.busy());
    again->setWide(true);
    auto *drop = new MBtn(QStringLiteral("מחיקה"), MBtnKind::danger, [this, id] {
        // As with undoing, the sheet gives way to the question; deleting happens only after a yes
        // there.
        setOpened(std::nullopt);
        setConfirm(u"drop:" + id);
    });
    drop->setObjectName(QStringLiteral("dropBackup"));
    drop->setWide(true);
    sheet->setActions(row({again, drop}, importStyle().actionsGap));
    QList<QWidget *> lines{kv(QStringLiteral("מאיפה"), backupProduct(backup.source))};
    // A backup that names no businesses gets no line for them, rather than a label without a
    // value.
    if (!backup.businesses.isEmpty())
        lines.append(kv(QStringLiteral("עסקים"), backup.businesses.join(QStringLiteral(", "))));
    lines.append(kv(QStringLiteral("נשמר עד"), importDate(backup.expiresAt)));
    sheet->addContent(infoBox(lines));
    return sheet;
}
