/*
 * Shows the accounting settings as four cards with a save button, and follows the state of
 * AcctSettingsModel. Being shown starts the model's load; the model's two signals lead to redraw,
 * which builds the whole content anew from what the model holds. Controls write back through
 * closures, either as an edit of ReportSettings or through a setter for typed text, and the save
 * button asks the model to save. The cards dereference the model's settings, so content() builds
 * them only once settings exist.
 */
#include "Desktop/Settings/MAcctSettings.h"

#include "Core/data/I18n.h"
#include "Core/ui/settings/AcctSettingsLogic.h"
#include "Core/ui/settings/AcctSettingsModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Settings/MCheckRow.h"
#include "Desktop/Settings/MReportsTabs.h"
#include "Desktop/Settings/MSettingRow.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace L = AcctSettingsLogic;

namespace {

struct AcctStyle
{
    int tabsBelow = 24;
    int cardGap = 24;
    qreal cardPad = 30;
    int rowGap = 12;
    int blockAbove = 22;
    int fieldsAbove = 8;
    // Caps the whole row, not each menu: three menus with two gaps of 12 share 640 - 24 = 616,
    // about 205 each.
    int incomeMenusMax = 640;
    int emailsMax = 420;
    // Two menus with one gap of 12 share 440 - 12 = 428, so 214 each.
    int taxMenusMax = 440;
    int encodingWidth = 210;
    Type::Face hint = Type::caption;
    Type::Face error = Type::callout;
    int errorAbove = 16;
    int saveAbove = 18;
    int hintAbove = 10;   // over the mail addresses' hint
    int switchAbove = 6;  // over the reminders' switch, under the tax hint
};
const AcctStyle ACCT;

QWidget *column(int spacing)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return w;
}

// The cast is unchecked, so it suits only widgets whose layout is a QVBoxLayout, such as those
// from column().
QVBoxLayout *box(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

// A row of controls at the leading edge, at most `max` wide.
QWidget *controlRow(const QList<QWidget *> &items, int max, Qt::Alignment align = Qt::AlignVCenter)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ACCT.rowGap);
    // Equal stretch makes the items share the row's width evenly, as far as their own size limits
    // allow.
    for (QWidget *item : items)
        row->addWidget(item, 1, align);
    // A `max` of 0 means no cap, and the row may then fill the card; the tax fields use this.
    if (max > 0)
        w->setMaximumWidth(max);
    return w;
}

// The 1-high line between the rows of the tax-authority card.
QWidget *divider()
{
    // The local class only overrides painting and declares no signals or slots, so it needs no
    // Q_OBJECT. The colour is looked up at every paint.
    class Line : public QWidget
    {
    public:
        Line() { setFixedHeight(KitSizes::hairline); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.fillRect(rect(), QColor(W::c().divider));
        }
    };
    return new Line;
}

// `text` is the wording shown for the current choice, while `pick` receives the chosen option's
// value. The callers therefore turn the stored value into text on the way in and store what `pick`
// gets, converting it first where the setting is not a string.
MFloatMenu *menu(const QString &label, const L::Options &options, const QString &text,
                 std::function<void(const QString &)> pick)
{
    auto *mn = new MFloatMenu(label, W::c().card);
    mn->setOptions(options);
    mn->setText(text);
    mn->setPick(std::move(pick));
    return mn;
}

} // namespace

// The page must exist before redraw runs, because redraw reaches for its scroll area. The closing
// redraw gives the page content at once, before the first show event asks the model to load.
MAcctSettings::MAcctSettings(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new AcctSettingsModel(app))
{
    setObjectName(QStringLiteral("MAcctSettings"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::acctsettings).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    outer->addWidget(page);
    connect(m.get(), &AcctSettingsModel::changed, this, &MAcctSettings::redraw);
    connect(m.get(), &AcctSettingsModel::textsLoaded, this, &MAcctSettings::redraw);
    redraw();
}

// The body runs while `m` is still alive. Cutting its connections here keeps a signal sent during
// teardown from calling redraw on a half-destroyed widget.
MAcctSettings::~MAcctSettings()
{
    m->disconnect(this);
}

// Asks for a load at every show event, not just the first, so coming back to this page calls the
// model again.
void MAcctSettings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->load();
}

// Replaces the whole content instead of updating single controls. Whatever must survive a redraw
// has to live in the model, since the new controls take their state from there.
void MAcctSettings::redraw()
{
    QScrollBar *bar = page->scrollArea()->verticalScrollBar();
    // Read before the content is swapped, because the swap can change the bar's range and with it
    // the position.
    const int at = bar->value();
    page->setContent(content());
    // QScrollBar clamps the value to its current range: a position of 900 with a maximum of 400
    // ends at 400.
    bar->setValue(at);
}

// Builds one of two layouts under the tabs: an error or loading notice while there are no
// settings, or the cards with their save row. The result has no parent yet; redraw hands it to the
// page.
QWidget *MAcctSettings::content()
{
    QWidget *w = column(0);
    auto *tabsRow = new QHBoxLayout;
    tabsRow->setContentsMargins(0, 0, 0, 0);
    tabsRow->addWidget(new MReportsTabs(router, QStringLiteral("settings")));
    tabsRow->addStretch(1);
    box(w)->addLayout(tabsRow);
    box(w)->addSpacing(ACCT.tabsBelow);
    // This early return is what lets the card builders dereference settings() without a check. An
    // error replaces the loading notice only here; once settings exist it goes below the cards.
    if (!m->settings()) {
        if (m->error())
            box(w)->addWidget(new MError(*m->error()));
        else
            box(w)->addWidget(new MLoading);
        box(w)->addStretch(1);
        return w;
    }
    QWidget *cards = column(ACCT.cardGap);
    cards->setObjectName(QStringLiteral("acctCards"));
    box(cards)->addWidget(incomeCard());
    box(cards)->addWidget(emailsCard());
    box(cards)->addWidget(taxCard());
    box(cards)->addWidget(encodingCard());
    // Disabling the container disables every control inside it, so a user without edit rights can
    // read the cards but not change them. The tabs sit outside it and stay usable.
    cards->setEnabled(m->canEdit());
    box(w)->addWidget(cards);
    // With settings present an error does not hide the cards, so the values remain on screen
    // beside the message.
    if (m->error()) {
        box(w)->addSpacing(ACCT.errorAbove);
        MText *line = Kit::errorText(*m->error(), ACCT.error, {.lines = 0});
        line->setObjectName(QStringLiteral("acctError"));
        box(w)->addWidget(line);
    }
    if (m->canEdit()) {
        box(w)->addSpacing(ACCT.saveAbove);
        auto *save = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { m->save(); });
        save->setObjectName(QStringLiteral("acctSave"));
        // The busy state is read while building, so this button shows a change only after another
        // redraw.
        save->setBusy(m->busy());
        auto *row = new QHBoxLayout;
        row->addWidget(save);
        row->addStretch(1);
        box(w)->addLayout(row);
    }
    box(w)->addStretch(1);
    return w;
}

// `set` is called without a check for an empty function, so callers must pass a real one. The
// field runs left to right, as its uses hold addresses, percentages and a file number.
MFloatField *MAcctSettings::textField(const QString &label, const QString &text,
                                      std::function<void(const QString &)> set)
{
    auto *f = new MFloatField(label, W::c().card);
    f->setLtr(true);
    f->setText(text);
    // Connected after setText, so filling the field during a redraw does not come back to the
    // model as a user's edit.
    connect(f, &MFloatField::textChanged, this, [set = std::move(set)](const QString &t) { set(t); });
    return f;
}

QWidget *MAcctSettings::incomeCard()
{
    AcctSettingsModel *mm = m.get();
    // The reference is used only while the card is being built. The closures capture the model
    // pointer instead and ask it again when they run.
    const ReportSettings &s = *mm->settings();
    auto *card = new MCard(ACCT.cardPad);
    card->setObjectName(QStringLiteral("incomeCard"));
    card->addWidget(new MCardHead(QStringLiteral("דוח הכנסות אוטומטי"),
                                  QStringLiteral("דוח ההכנסות נשלח אליכם במייל מדי חודש או חודשיים, ביום שתבחרו. בתקופה בלי מסמכים, לא נשלח דבר.")));
    // The row gets a getter and a setter rather than a fixed value. The getter tests settings()
    // first, because it can run after this method has returned, and it reads as off when there are
    // no settings.
    auto *auto_ = new MCheckRow(QStringLiteral("לשלוח את דוח ההכנסות אוטומטית"),
                                [mm] { return mm->settings() && mm->settings()->autoIncomeReport; },
                                [mm](bool on) { mm->edit([on](ReportSettings &r) { r.autoIncomeReport = on; }); });
    auto_->setObjectName(QStringLiteral("autoIncomeReport"));
    card->addWidget(auto_);
    // The day is stored in another form than the menu's string, so dayText converts it for display
    // and dayOf converts the pick back. The frequency and the format below are stored just as
    // picked.
    auto *day = menu(QStringLiteral("יום השליחה"), L::dayOptions(), L::dayText(s.reportDay), [mm](const QString &v) {
        mm->edit([v](ReportSettings &r) { r.reportDay = L::dayOf(v); });
    });
    day->setObjectName(QStringLiteral("reportDay"));
    auto *freq = menu(QStringLiteral("תדירות"), L::FREQUENCY_OPTIONS(), L::frequencyText(s.reportFrequency),
                      [mm](const QString &v) { mm->edit([v](ReportSettings &r) { r.reportFrequency = v; }); });
    freq->setObjectName(QStringLiteral("reportFrequency"));
    auto *format = menu(QStringLiteral("סוג הקובץ"), L::FORMAT_OPTIONS(), L::formatText(s.incomeReportFormat),
                        [mm](const QString &v) { mm->edit([v](ReportSettings &r) { r.incomeReportFormat = v; }); });
    format->setObjectName(QStringLiteral("incomeReportFormat"));
    card->contentLayout()->addSpacing(ACCT.blockAbove);
    card->addWidget(controlRow({day, freq, format}, ACCT.incomeMenusMax));
    return card;
}

QWidget *MAcctSettings::emailsCard()
{
    AcctSettingsModel *mm = m.get();
    auto *card = new MCard(ACCT.cardPad);
    card->setObjectName(QStringLiteral("emailsCard"));
    card->addWidget(new MCardHead(QStringLiteral("כתובות נוספות"),
                                  QStringLiteral("רואה החשבון, שותף או כל מי שצריך לקבל עותק. הדוחות נשלחים תמיד גם לכתובת של החשבון שלכם.")));
    auto *reports = new MCheckRow(QStringLiteral("לשלוח אליהן גם את הדוחות"),
                                  [mm] { return mm->settings() && mm->settings()->extraGetReports; },
                                  [mm](bool on) { mm->edit([on](ReportSettings &r) { r.extraGetReports = on; }); });
    reports->setObjectName(QStringLiteral("extraGetReports"));
    card->addWidget(reports);
    auto *copies = new MCheckRow(QStringLiteral("לשלוח אליהן העתק של כל מסמך חשבונאי שמופק"),
                                 [mm] { return mm->settings() && mm->settings()->extraGetDocCopies; },
                                 [mm](bool on) { mm->edit([on](ReportSettings &r) { r.extraGetDocCopies = on; }); });
    copies->setObjectName(QStringLiteral("extraGetDocCopies"));
    card->addWidget(copies);
    card->contentLayout()->addSpacing(ACCT.blockAbove);
    // The addresses travel as one string, exactly as typed and with their commas; this widget
    // neither splits nor counts them. They go through setEmails rather than through edit.
    MFloatField *emails = textField(QStringLiteral("כתובות מייל"), mm->emails(), [mm](const QString &t) { mm->setEmails(t); });
    emails->setObjectName(QStringLiteral("extraEmails"));
    emails->setMaximumWidth(ACCT.emailsMax);
    card->addWidget(emails);
    card->contentLayout()->addSpacing(ACCT.hintAbove);
    card->addWidget(Kit::text(QStringLiteral("עד 5 כתובות, מופרדות בפסיק"), ACCT.hint, W::c().muted, {.lines = 0}));
    return card;
}

// Holds typed fields, two menus, two switches and, while the books are locked, a row with the
// lock's date. Unlocking is a separate action with its own confirmation and does not go through
// the save button.
QWidget *MAcctSettings::taxCard()
{
    AcctSettingsModel *mm = m.get();
    const ReportSettings &s = *mm->settings();
    auto *card = new MCard(ACCT.cardPad);
    card->setObjectName(QStringLiteral("taxCard"));
    card->addWidget(new MCardHead(QStringLiteral("נתוני רשות המיסים")));
    // The three percentages are exchanged with the model as text, not as numbers, so this widget
    // does no parsing or rounding of what is typed.
    MFloatField *tax = textField(QStringLiteral("% מקדמות מס הכנסה"), mm->advTax(), [mm](const QString &t) { mm->setAdvTax(t); });
    tax->setObjectName(QStringLiteral("advTax"));
    MFloatField *ni = textField(QStringLiteral("% מקדמות ביטוח לאומי"), mm->advNi(), [mm](const QString &t) { mm->setAdvNi(t); });
    ni->setObjectName(QStringLiteral("advNi"));
    MFloatField *with = textField(QStringLiteral("% ניכוי מס במקור"), mm->withRate(), [mm](const QString &t) { mm->setWithRate(t); });
    with->setObjectName(QStringLiteral("withRate"));
    // Unlike the percentages, the shown value comes straight from the settings, yet edits still go
    // through a model setter.
    MFloatField *file = textField(QStringLiteral("מספר תיק ניכויים"), s.withholdingFile, [mm](const QString &t) {
        mm->setWithholdingFile(t);
    });
    file->setObjectName(QStringLiteral("withholdingFile"));
    card->contentLayout()->addSpacing(ACCT.fieldsAbove);
    // Aligned at their tops, so the fields stay level even if their heights differ.
    card->addWidget(controlRow({tax, ni, with, file}, 0, Qt::AlignTop));
    auto *method = menu(QStringLiteral("שיטת הדיווח על ההכנסה"), L::METHOD_OPTIONS(), L::methodText(s.incomeMethod),
                        [mm](const QString &v) { mm->edit([v](ReportSettings &r) { r.incomeMethod = v; }); });
    method->setObjectName(QStringLiteral("incomeMethod"));
    // Stored in another form than the menu's string, so vatMonthsOf converts the pick before it is
    // written.
    auto *months = menu(QStringLiteral("תדירות דיווח מע״מ"), L::VAT_MONTHS_OPTIONS(), L::vatMonthsText(s.vatMonths),
                        [mm](const QString &v) { mm->edit([v](ReportSettings &r) { r.vatMonths = L::vatMonthsOf(v); }); });
    months->setObjectName(QStringLiteral("vatMonths"));
    card->contentLayout()->addSpacing(ACCT.blockAbove);
    card->addWidget(controlRow({method, months}, ACCT.taxMenusMax));
    card->contentLayout()->addSpacing(ACCT.fieldsAbove);
    card->addWidget(Kit::text(QStringLiteral("ברירת המחדל של דוח המע״מ. הדוח מחושב על בסיס מצטבר, לפי תאריך החשבונית."),
                              ACCT.hint, W::c().muted, {.lines = 0}));
    card->contentLayout()->addSpacing(ACCT.switchAbove);
    // The switch takes its state in the constructor, before the connection is made, so building it
    // does not trigger an edit.
    auto *remind = new MSwitch(s.dueReminders);
    remind->setObjectName(QStringLiteral("dueReminders"));
    connect(remind, &MSwitch::onChanged, this,
            [mm](bool on) { mm->edit([on](ReportSettings &r) { r.dueReminders = on; }); });
    card->addWidget(new MSettingRow(QStringLiteral("תזכורות לפני דוח מע״מ ומקדמות"),
                                    QStringLiteral("התראה ומייל 3 ימים לפני מועד התשלום ובאותו יום"), remind));
    card->addWidget(divider());
    auto *lock = new MSwitch(s.lockAfterReport);
    lock->setObjectName(QStringLiteral("lockAfterReport"));
    connect(lock, &MSwitch::onChanged, this,
            [mm](bool on) { mm->edit([on](ReportSettings &r) { r.lockAfterReport = on; }); });
    card->addWidget(new MSettingRow(QStringLiteral("נעילת התקופה אחרי הדיווח"),
                                    QStringLiteral("בדוח המע״מ תופיע אפשרות לסמן תקופה כמדווחת ולנעול אותה"), lock));
    // Without a date from lockedUntil, neither the second divider nor the row is added.
    if (const auto until = L::lockedUntil(s.booksLockedUntil)) {
        card->addWidget(divider());
        // Stays null for a user who may not edit: the row still tells until when the books are
        // locked but is given no button.
        MBtn *open = nullptr;
        if (mm->canEdit()) {
            open = new MBtn(QStringLiteral("פתיחת הנעילה"), MBtnKind::ghost, [this] { unlock(); });
            open->setObjectName(QStringLiteral("unlock"));
            open->setSmall(true);
            open->setBusy(mm->unlocking());
        }
        // The sentence is translated with its {0} still in place and the date is put in
        // afterwards. Inserting the date first would give the lookup a different key for each
        // date.
        auto *row = new MSettingRow(I18n::t(QStringLiteral("הספרים נעולים עד {0}")).replace(QStringLiteral("{0}"), *until),
                                    QStringLiteral("אי אפשר להפיק מסמך או לשנות הוצאה בתאריך הזה או לפניו"), open);
        row->setObjectName(QStringLiteral("lockedUntil"));
        card->addWidget(row);
    }
    return card;
}

QWidget *MAcctSettings::encodingCard()
{
    AcctSettingsModel *mm = m.get();
    auto *card = new MCard(ACCT.cardPad);
    card->setObjectName(QStringLiteral("encodingCard"));
    card->addWidget(new MCardHead(QStringLiteral("קידוד קבצים"),
                                  QStringLiteral("איך נשמרות האותיות העבריות בקובצי ה-CSV. \"אוטומטי\" מתאים לאקסל.")));
    auto *enc = menu(QStringLiteral("קידוד"), L::ENCODING_OPTIONS(), L::encodingText(mm->settings()->encoding),
                     [mm](const QString &v) { mm->edit([v](ReportSettings &r) { r.encoding = v; }); });
    enc->setObjectName(QStringLiteral("encoding"));
    // The menu stands alone in the card, outside a controlRow, so its width is fixed here instead
    // of following the card's.
    enc->setFixedWidth(ACCT.encodingWidth);
    card->contentLayout()->addSpacing(ACCT.fieldsAbove);
    card->addWidget(enc);
    return card;
}

// Does nothing while an unlock is already running, so no second question appears.
void MAcctSettings::unlock()
{
    if (m->unlocking())
        return;
    MConfirm::ask(this, QStringLiteral("לפתוח את הנעילה? אחרי הפתיחה אפשר שוב להפיק מסמכים ולשנות הוצאות בתקופה שדווחה."),
                  [this] {
                      // Checked again because the answer comes later than the question, and an
                      // unlock may have started in between.
                      if (!m->unlocking())
                          m->unlock();
                  });
}
