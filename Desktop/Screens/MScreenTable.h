#pragma once

#include <QString>

class MScreen;

// The screens of the main window, one row per case of MScreen::Kind, in the
// declaration order (which is the hashing order: append, never reorder). A new
// screen is one row here; when its view lands, the row's factory names it and
// MScreenView.cpp includes its header. Every reader expands the table with a macro
// of its own that keeps the columns it needs, so the view columns below are never
// compiled where only names and titles are read:
//
//   kind      the case, also its name ("payrollMonth")
//   payload   what the case carries: none, text, optionalText, twoTexts (a text and
//             a month) or year
//   title     the Hebrew source title, or newOr(title of a new record, title of an
//             existing one) for a form whose empty id means a new record
//   navKey    the key of the side-navigation item that lights for it, or a rule
//             that makes the key from the payload
//   screen    the class of its screen, delivered or not, or a rule over the payload
//   identity  what sets apart screens of one case by payload: noId, id(prefix) for
//             the text payload after the prefix, or a rule
//   factory   placeholder (names the screen to come), or view<Class> for a
//             delivered one
//
// Readers: MScreen.h (kinds), MScreen.cpp (names, payloads, titles, nav keys),
// Desktop/Window/MScreenView.cpp (screens, identities, factories).
//
#define MSCREEN_TABLE(X) \
/*  kind            payload       title                                      navKey          screen               identity    factory */ \
  X(lobby,          none,         u"ראשי",                                   "lobby",        "MLobby",            noId,       view<MLobby>) \
  X(docs,           none,         u"מסמכי הכנסות",                           "docs",         "MDocsList",         noId,       view<MDocsList>) \
  X(drafts,         none,         u"טיוטות",                                 "drafts",       "MDocsList",         noId,       view<MDocsList>) \
  X(doc,            text,         u"מסמך",                                   "docs",         "MDocPage",          noId,       view<MDocPage>) /* document id */ \
  X(editor,         optionalText, u"מסמך חדש",                               "docs",         editorScreen,        noId,       editorView)  /* draft id; none: a new document */ \
  X(wclient,        none,         u"מסמך חדש",                               "new",          "MWizClient",        noId,       view<MWizClient>) \
  X(wtype,          optionalText, u"מסמך חדש",                               "new",          "MWizType",          noId,       view<MWizType>) /* client id; none: no client chosen */ \
  X(cpafiles,       none,         u"התיקים שלי",                             "cpafiles",     "MCpaFiles",         noId,       view<MCpaFiles>) \
  X(cpafile,        twoTexts,     u"תיק",                                    "cpafiles",     "MCpaFile",          cpafileId,  view<MCpaFile>)  /* client file id, month */ \
  X(clients,        none,         u"לקוחות",                                 "clients",      "MClientsList",      noId,       view<MClientsList>) \
  X(client,         text,         u"לקוח",                                   "clients",      "MClientPage",       noId,       view<MClientPage>) /* client id */ \
  X(items,          none,         u"קטלוג מוצרים או שירותים",                "items",        "MItems",            noId,       view<MItems>) \
  X(expenses,       none,         u"מסמכי הוצאות",                           "expenses",     "MExpenses",         noId,       view<MExpenses>) \
  X(receipts,       none,         u"תקבולים",                                "receipts",     "MReceipts",         noId,       view<MReceipts>) \
  X(suppliers,      none,         u"ספקים",                                  "suppliers",    "MSuppliers",        noId,       view<MSuppliers>) \
  X(classes,        none,         u"סיווגי הוצאות",                          "classes",      "MClasses",          noId,       view<MClasses>) \
  X(due,            none,         u"חיובים פתוחים",                          "due",          "MDue",              noId,       view<MDue>) \
  X(alerts,         none,         u"התראות",                                 "alerts",       "MNotBuilt",         noId,       view<MNotBuilt>) \
  X(search,         text,         u"חיפוש",                                  searchKey,      "MSearch",           noId,       view<MSearch>) /* searched text */ \
  X(reports,        optionalText, u"הפקת דוחות",                             reportsKey,     reportsScreen,       noId,       reportsView) /* report key */ \
  X(cash,           none,         u"תנועות כספים",                           "cash",         "MCash",             noId,       view<MCash>) \
  X(vat,            none,         u"דוח מע\u05F4מ",                          "vat",          "MVat",              noId,       view<MVat>) \
  X(settings,       none,         u"הגדרות העסק",                            "settings",     "MBusinessSettings", noId,       view<MBusinessSettings>) \
  X(appsettings,    none,         u"הגדרות החשבון והאפליקציה",               "appsettings",  "MAppSettings",      noId,       view<MAppSettings>) \
  X(docsettings,    none,         u"הגדרות מסמכים",                          "docsettings",  "MDocSettings",      noId,       view<MDocSettings>) \
  X(acctsettings,   none,         u"הגדרות דוחות והנה״ח",                    "acctsettings", "MAcctSettings",     noId,       view<MAcctSettings>) \
  X(users,          none,         u"משתמשים והרשאות",                        "users",        "MUsers",            noId,       view<MUsers>) \
  X(names,          none,         u"שמות העסק",                              "settings",     "MNames",            noId,       view<MNames>) \
  X(recurring,      none,         u"מסמכים חוזרים",                          "recurring",    "MNotBuilt",         noId,       view<MNotBuilt>) \
  X(more,           none,         u"עוד",                                    "more",         "MNotBuilt",         noId,       view<MNotBuilt>) \
  X(itaconnect,     none,         u"חיבור לרשות המיסים",                     "itaconnect",   "MItaConnect",       noId,       view<MItaConnect>) \
  X(received,       none,         u"חשבוניות שהתקבלו",                       "expenses",     "MReceived",         noId,       view<MReceived>) \
  X(folder,         none,         u"תיקיית חשבוניות",                        "expenses",     "MFolder",           noId,       view<MFolder>) \
  X(nameform,       text,         u"שם העסק",                                "settings",     "MNameForm",         id(""),     view<MNameForm>) /* business name id */ \
  X(allocheck,      none,         u"בדיקת מספר הקצאה",                       "allocheck",    "MAllocCheck",       noId,       view<MAllocCheck>) \
  X(market,         text,         u"תוספים לעסק",                            marketKey,      "MMarket",           noId,       view<MMarket>) /* category key */ \
  X(addon,          text,         u"תוסף",                                   "market:all",   addonScreen,         storeId,    addonView)   /* add-on kind */ \
  X(importer,       none,         u"מעבר מתוכנה אחרת",                       "importer",     "MImport",           noId,       view<MImport>) \
  X(payroll,        none,         u"שכר",                                    "payroll",      "MPayroll",          noId,       view<MPayroll>) \
  X(payrollMonth,   text,         u"שכר",                                    "payroll",      "MPayrollMonth",     noId,       view<MPayrollMonth>) /* month key */ \
  X(yearend,        none,         u"סיכום שנתי",                             "yearend",      "MYearEnd",          noId,       view<MYearEnd>) \
  X(books,          none,         u"הנהלת חשבונות",                          "books",        "MBooks",            noId,       view<MBooks>) \
  X(bookList,       text,         u"הנהלת חשבונות",                          "books",        "MBookList",         noId,       view<MBookList>) /* list kind */ \
  X(bookLedger,     text,         u"כרטסת",                                  "books",        "MBookLedger",       noId,       view<MBookLedger>) /* account id */ \
  X(bookEntry,      text,         u"פקודת יומן",                             "books",        "MBookEntry",        noId,       view<MBookEntry>) /* journal entry id */ \
  X(bookNew,        none,         u"פקודת יומן חדשה",                        "books",        "MBookNew",          noId,       view<MBookNew>) \
  X(bookOpen,       year,         u"יתרות פתיחה",                            "books",        "MBookOpen",         noId,       view<MBookOpen>) \
  X(rentals,        none,         u"שוכרים",                                 "rentals",      "MRentals",          noId,       view<MRentals>) \
  X(rental,         text,         u"שוכרים",                                 "rentals",      "MRental",           id(""),     view<MRental>) /* lease id */ \
  X(rentalForm,     text,         newOr(u"שוכר חדש", u"עריכת השכירות"),      "rentals",      "MRentalForm",       id("rf|"),  view<MRentalForm>) /* lease id */ \
  X(rentalBuilding, text,         u"בניין",                                  "rentals",      "MRentalBuilding",   id("rb|"),  view<MRentalBuilding>) /* building id */ \
  X(cases,          none,         u"תיקים",                                  "cases",        "MCases",            noId,       view<MCases>) \
  X(lcase,          text,         u"תיקים",                                  "cases",        "MCase",             id(""),     view<MCase>) /* case id */ \
  X(caseForm,       text,         newOr(u"תיק חדש", u"עריכת התיק"),          "cases",        "MCaseForm",         id("cf|"),  view<MCaseForm>) /* case id */ \
  X(caseTrust,      none,         u"ספר פיקדונות",                           "cases",        "MCaseTrust",        noId,       view<MCaseTrust>)

// A text cell of the table: fixed, or made from the route by a rule.
struct MScreenCell
{
    using Rule = QString (*)(const MScreen &);

    constexpr MScreenCell(const char *text) : fixed(text) {} // NOLINT: a fixed text is a cell
    constexpr MScreenCell(Rule made) : rule(made) {}         // NOLINT: so is a rule

    QString of(const MScreen &screen) const { return rule ? rule(screen) : QString::fromLatin1(fixed); }

    const char *fixed = nullptr;
    Rule rule = nullptr;
};
