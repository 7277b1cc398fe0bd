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
//   side      its row in the side column, or noSide:
//               side(section, place, icon, tint, gate)  one row under the screen's
//                   title; the section is top (above the sections, without a
//                   header), income, expenses, reports, tax, more or bottom (under
//                   the hairline), the place its order there (from 1), the icon a
//                   name of Shared/Icons.h, the tint a nav colour of the palette
//                   (Green for navGreen), the gate who sees it: always,
//                   rentalsArea, casesArea, booksArea or accountantFiles
//               sideOf("payload", section, place, icon, tint, gate)  the same row,
//                   opening the screen on that text payload
//               sideRows(section, place, rows, gate)  several rows of the screen,
//                   each opening it on one payload (the reports, one per report)
//
// Readers: MScreen.h (kinds), MScreen.cpp (names, payloads, titles, nav keys),
// Desktop/Window/MScreenView.cpp (screens, identities, factories),
// Desktop/Window/MSideNav.cpp (the side column's rows).
//
#define MSCREEN_TABLE(X) \
/*  kind            payload       title                                      navKey          screen               identity    factory                  side */ \
  X(home,           none,         u"ראשי",                                   "home",         "MHome",            noId,       view<MHome>,            side(top, 1, Home, Green, always)) \
  X(docs,           none,         u"מסמכי הכנסות",                           "docs",         "MDocsList",         noId,       view<MDocsList>,         side(income, 1, Docs, Blue, always)) \
  X(drafts,         none,         u"טיוטות",                                 "drafts",       "MDocsList",         noId,       view<MDocsList>,         side(income, 2, Edit, Violet, always)) \
  X(doc,            text,         u"מסמך",                                   "docs",         "MDocPage",          noId,       view<MDocPage>,          noSide) /* document id */ \
  X(editor,         optionalText, u"מסמך חדש",                               "docs",         editorScreen,        noId,       editorView,              noSide)  /* draft id; none: a new document */ \
  X(wclient,        none,         u"מסמך חדש",                               "new",          "MWizClient",        noId,       view<MWizClient>,        noSide) \
  X(wtype,          optionalText, u"מסמך חדש",                               "new",          "MWizType",          noId,       view<MWizType>,          noSide) /* client id; none: no client chosen */ \
  X(cpafiles,       none,         u"התיקים שלי",                             "cpafiles",     "MAccountantFiles",         noId,       view<MAccountantFiles>,         side(top, 2, Briefcase, Blue, accountantFiles)) \
  X(cpafile,        twoTexts,     u"תיק",                                    "cpafiles",     "MAccountantFile",          cpafileId,  view<MAccountantFile>,          noSide)  /* client file id, month */ \
  X(clients,        none,         u"לקוחות",                                 "clients",      "MClientsList",      noId,       view<MClientsList>,      side(income, 3, People, Blue, always)) \
  X(client,         text,         u"לקוח",                                   "clients",      "MClientPage",       noId,       view<MClientPage>,       noSide) /* client id */ \
  X(items,          none,         u"קטלוג מוצרים או שירותים",                "items",        "MItems",            noId,       view<MItems>,            side(more, 1, Box, Amber, always)) \
  X(expenses,       none,         u"מסמכי הוצאות",                           "expenses",     "MExpenses",         noId,       view<MExpenses>,         side(expenses, 1, Wallet, Red, always)) \
  X(receipts,       none,         u"תקבולים",                                "receipts",     "MReceipts",         noId,       view<MReceipts>,         side(income, 6, Receipt, Green, always)) \
  X(suppliers,      none,         u"ספקים",                                  "suppliers",    "MSuppliers",        noId,       view<MSuppliers>,        side(expenses, 3, Truck, Grey, always)) \
  X(classes,        none,         u"סיווגי הוצאות",                          "classes",      "MClasses",          noId,       view<MClasses>,          side(expenses, 2, ItemLines, Amber, always)) \
  X(due,            none,         u"חיובים פתוחים",                          "due",          "MDue",              noId,       view<MDue>,              side(income, 7, Clock, Amber, always)) \
  X(alerts,         none,         u"התראות",                                 "alerts",       "MNotBuilt",         noId,       view<MNotBuilt>,         side(top, 3, Bell, Amber, always)) \
  X(search,         text,         u"חיפוש",                                  searchKey,      "MSearch",           noId,       view<MSearch>,           noSide) /* searched text */ \
  X(reports,        optionalText, u"הפקת דוחות",                             reportsKey,     reportsScreen,       noId,       reportsView,             sideRows(reports, 3, reportRows, always)) /* report key */ \
  X(cash,           none,         u"תנועות כספים",                           "cash",         "MBank",             noId,       view<MBank>,             side(more, 2, Bank, Green, always)) \
  X(vat,            none,         u"דוח מע\u05F4מ",                          "vat",          "MVat",              noId,       view<MVat>,              noSide) \
  X(settings,       none,         u"הגדרות העסק",                            "settings",     "MBusinessSettings", noId,       view<MBusinessSettings>, side(bottom, 1, Gear, Grey, always)) \
  X(appsettings,    none,         u"הגדרות החשבון והאפליקציה",               "appsettings",  "MAppSettings",      noId,       view<MAppSettings>,      noSide) \
  X(docsettings,    none,         u"הגדרות מסמכים",                          "docsettings",  "MDocSettings",      noId,       view<MDocSettings>,      side(more, 4, Sliders, Grey, always)) \
  X(acctsettings,   none,         u"הגדרות דוחות והנה״ח",                    "acctsettings", "MAcctSettings",     noId,       view<MAcctSettings>,     side(more, 5, Sliders, Grey, always)) \
  X(users,          none,         u"משתמשים והרשאות",                        "users",        "MUsers",            noId,       view<MUsers>,            noSide) \
  X(names,          none,         u"שמות העסק",                              "settings",     "MNames",            noId,       view<MNames>,            noSide) \
  X(recurring,      none,         u"מסמכים חוזרים",                          "recurring",    "MNotBuilt",         noId,       view<MNotBuilt>,         noSide) \
  X(more,           none,         u"עוד",                                    "more",         "MNotBuilt",         noId,       view<MNotBuilt>,         noSide) \
  X(itaconnect,     none,         u"חיבור לרשות המיסים",                     "itaconnect",   "MItaConnect",       noId,       view<MItaConnect>,       side(tax, 1, Building, Blue, always)) \
  X(received,       none,         u"חשבוניות שהתקבלו",                       "expenses",     "MReceived",         noId,       view<MReceived>,         noSide) \
  X(folder,         none,         u"תיקיית חשבוניות",                        "expenses",     "MFolder",           noId,       view<MFolder>,           noSide) \
  X(nameform,       text,         u"שם העסק",                                "settings",     "MNameForm",         id(""),     view<MNameForm>,         noSide) /* business name id */ \
  X(allocheck,      none,         u"בדיקת מספר הקצאה",                       "allocheck",    "MAllocCheck",       noId,       view<MAllocCheck>,       side(tax, 2, Check, Green, always)) \
  X(market,         text,         u"תוספים לעסק",                            marketKey,      "MMarket",           noId,       view<MMarket>,           sideOf("all", more, 3, AddOns, Violet, always)) /* category key */ \
  X(addon,          text,         u"תוסף",                                   "market:all",   addonScreen,         storeId,    addonView,               noSide)   /* add-on kind */ \
  X(importer,       none,         u"מעבר מתוכנה אחרת",                       "importer",     "MImport",           noId,       view<MImport>,           noSide) \
  X(payroll,        none,         u"שכר",                                    "payroll",      "MPayroll",          noId,       view<MPayroll>,          side(expenses, 4, Payroll, Green, always)) \
  X(payrollMonth,   text,         u"שכר",                                    "payroll",      "MPayrollMonth",     noId,       view<MPayrollMonth>,     noSide) /* month key */ \
  X(yearend,        none,         u"סיכום שנתי",                             "yearend",      "MYearEnd",          noId,       view<MYearEnd>,          side(reports, 1, Calendar, Violet, always)) \
  X(books,          none,         u"הנהלת חשבונות",                          "books",        "MBooks",            noId,       view<MBooks>,            side(reports, 2, Ledger, Blue, booksArea)) \
  X(bookList,       text,         u"הנהלת חשבונות",                          "books",        "MBookList",         noId,       view<MBookList>,         noSide) /* list kind */ \
  X(bookLedger,     text,         u"כרטסת",                                  "books",        "MBookLedger",       noId,       view<MBookLedger>,       noSide) /* account id */ \
  X(bookEntry,      text,         u"פקודת יומן",                             "books",        "MBookEntry",        noId,       view<MBookEntry>,        noSide) /* journal entry id */ \
  X(bookNew,        none,         u"פקודת יומן חדשה",                        "books",        "MBookNew",          noId,       view<MBookNew>,          noSide) \
  X(bookOpen,       year,         u"יתרות פתיחה",                            "books",        "MBookOpen",         noId,       view<MBookOpen>,         noSide) \
  X(rentals,        none,         u"שוכרים",                                 "rentals",      "MRentals",          noId,       view<MRentals>,          side(income, 4, Key, Rose, rentalsArea)) \
  X(rental,         text,         u"שוכרים",                                 "rentals",      "MRental",           id(""),     view<MRental>,           noSide) /* lease id */ \
  X(rentalForm,     text,         newOr(u"שוכר חדש", u"עריכת השכירות"),      "rentals",      "MRentalForm",       id("rf|"),  view<MRentalForm>,       noSide) /* lease id */ \
  X(rentalBuilding, text,         u"בניין",                                  "rentals",      "MRentalBuilding",   id("rb|"),  view<MRentalBuilding>,   noSide) /* building id */ \
  X(cases,          none,         u"תיקים",                                  "cases",        "MCases",            noId,       view<MCases>,            side(income, 5, Scale, Indigo, casesArea)) \
  X(lcase,          text,         u"תיקים",                                  "cases",        "MCase",             id(""),     view<MCase>,             noSide) /* case id */ \
  X(caseForm,       text,         newOr(u"תיק חדש", u"עריכת התיק"),          "cases",        "MCaseForm",         id("cf|"),  view<MCaseForm>,         noSide) /* case id */ \
  X(caseTrust,      none,         u"ספר פיקדונות",                           "cases",        "MCaseTrust",        noId,       view<MCaseTrust>,        noSide)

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
