#pragma once

#include "Desktop/Screens/MScreenTable.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <optional>

// A place the main window can show: one case per screen, some with the record or
// the part of the screen to open. Every move between screens hands such a value to
// the router. Compared by case and payload (an absent optional payload equals only
// an absent one; an empty text is not absent); the case's position in the
// declaration order and the payload feed the hash. Never stored or sent.
//
// What each case is (payload, title, nav key, screen) is its row in MScreenTable.h.
class MScreen
{
public:
    // One case per row of the table, in its order (the hashing order).
#define MSCREEN_KIND(kind, ...) kind,
    enum class Kind : quint8 { MSCREEN_TABLE(MSCREEN_KIND) };
#undef MSCREEN_KIND
#define MSCREEN_ONE(...) +1
    static constexpr int KIND_COUNT = 0 MSCREEN_TABLE(MSCREEN_ONE);
#undef MSCREEN_ONE

    // A case without payload. A case that takes a text gets the empty text, an
    // optional payload none, a year 0.
    MScreen(Kind kind = Kind::home); // NOLINT: a case converts to its route

    static MScreen doc(QString id);
    static MScreen editor(std::optional<QString> docId = std::nullopt);
    static MScreen wtype(std::optional<QString> clientId = std::nullopt);
    static MScreen cpafile(QString id, QString month);
    static MScreen client(QString id);
    static MScreen search(QString text);
    static MScreen reports(std::optional<QString> key = std::nullopt);
    static MScreen nameform(QString id);
    static MScreen market(QString cat);
    static MScreen addon(QString kind);
    static MScreen payrollMonth(QString monthKey);
    static MScreen bookList(QString kind);
    static MScreen bookLedger(QString id);
    static MScreen bookEntry(QString id);
    static MScreen bookOpen(int year);
    static MScreen rental(QString id);
    static MScreen rentalForm(QString id);
    static MScreen rentalBuilding(QString id);
    static MScreen lcase(QString id);
    static MScreen caseForm(QString id);
    // Any case with its payload, for a case without a constructor of its own: what
    // the case does not carry is dropped (a text case takes a missing text as empty).
    static MScreen of(Kind kind, std::optional<QString> text, QString month = {}, int year = 0);

    Kind kind() const { return kind_; }
    // The text payload (the first of cpafile's two); none for a case without one
    // and for an absent optional payload.
    const std::optional<QString> &text() const { return text_; }
    // The text payload, empty when absent.
    QString id() const { return text_.value_or(QString()); }
    // The month of cpafile; empty for every other case.
    const QString &month() const { return month_; }
    // The year of bookOpen; 0 for every other case.
    int year() const { return year_; }

    // The Hebrew source title; the views translate it when drawing.
    QString title() const;
    // The key of the side-navigation item that stands for this route.
    QString navKey() const;

    // The case's name as declared ("home", "payrollMonth").
    static QString caseName(Kind kind);
    // What the case carries.
    enum class Payload : quint8 { none, text, optionalText, twoTexts, year };
    static Payload payload(Kind kind);

    friend bool operator==(const MScreen &, const MScreen &) = default;

private:
    MScreen(Kind kind, std::optional<QString> text, QString month = {}, int year = 0);

    Kind kind_;
    std::optional<QString> text_;
    QString month_;
    int year_ = 0;
};

size_t qHash(const MScreen &screen, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(MScreen)
