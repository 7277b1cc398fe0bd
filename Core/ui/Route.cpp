/*
 * Builds navigation destinations, each a kind with an ordered list of typed parameters, and hashes
 * them. The named factories fill the list from their arguments; the constructor that takes a kind
 * alone fills it with empty values, with the count from ARITY and the types from emptyParam().
 * Both ways have to give a kind the same number of parameters, of the same types and in the same
 * order, so a change to a factory's parameters goes together with a change to those two.
 */
#include "Core/ui/Route.h"

namespace {

// Indexed by the integer value of Kind, so the entries stand in the order of the enumeration: a
// kind inserted in the middle needs its count at the same place, or the kinds after it read a
// neighbour's. A list that is too short still compiles, and the kinds at its end get 0.
constexpr int ARITY[Route::KIND_COUNT] = {0, 0, 0, 0, 0, 0, 2, 1, 1, 1, 2, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 1, 1, 0, 2, 1, 0, 0, 2, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1};

// The empty value of a case's parameter: a number for `year`, a flag for `pick`.
Route::Param emptyParam(Route::Kind kind, int index)
{
    using K = Route::Kind;
    // expensesYear carries the year and then the state, so index 0 gives the number 0 and index 1
    // falls through to the empty string.
    if ((kind == K::expensesYear || kind == K::bookOpen) && index == 0)
        return Route::Param(qint64(0));
    // The flag is clientForm's second parameter; index 0, its id, is text.
    if (kind == K::clientForm && index == 1)
        return Route::Param(false);
    return Route::Param(QString());
}

} // namespace

int Route::arity(Kind kind)
{
    return ARITY[int(kind)];
}

Route::Route(Kind kind) : kind_(kind)
{
    for (int i = 0; i < arity(kind); ++i)
        params_.append(emptyParam(kind, i));
}

Route Route::docView(QString id, QString act)
{
    return Route(Kind::docView, {Param(std::move(id)), Param(std::move(act))});
}

Route Route::clientView(QString id)
{
    return Route(Kind::clientView, {Param(std::move(id))});
}

Route Route::sampleClient(QString id)
{
    return Route(Kind::sampleClient, {Param(std::move(id))});
}

Route Route::sampleDoc(QString id)
{
    return Route(Kind::sampleDoc, {Param(std::move(id))});
}

Route Route::clientForm(QString id, bool pick)
{
    return Route(Kind::clientForm, {Param(std::move(id)), Param(pick)});
}

Route Route::wizType(QString clientId)
{
    return Route(Kind::wizType, {Param(std::move(clientId))});
}

Route Route::editor(QString docId)
{
    return Route(Kind::editor, {Param(std::move(docId))});
}

Route Route::practice(QString type)
{
    return Route(Kind::practice, {Param(std::move(type))});
}

Route Route::cpaFile(QString id, QString month)
{
    return Route(Kind::cpaFile, {Param(std::move(id)), Param(std::move(month))});
}

Route Route::itemForm(QString id)
{
    return Route(Kind::itemForm, {Param(std::move(id))});
}

Route Route::expensesOf(QString supplier)
{
    return Route(Kind::expensesOf, {Param(std::move(supplier))});
}

Route Route::expensesYear(qint64 year, QString state)
{
    return Route(Kind::expensesYear, {Param(year), Param(std::move(state))});
}

Route Route::expenseForm(QString id, QString tx)
{
    return Route(Kind::expenseForm, {Param(std::move(id)), Param(std::move(tx))});
}

Route Route::bookList(QString kind)
{
    return Route(Kind::bookList, {Param(std::move(kind))});
}

Route Route::bookLedger(QString id)
{
    return Route(Kind::bookLedger, {Param(std::move(id))});
}

Route Route::bookEntry(QString id)
{
    return Route(Kind::bookEntry, {Param(std::move(id))});
}

Route Route::bookOpen(qint64 year)
{
    return Route(Kind::bookOpen, {Param(year)});
}

Route Route::payrollMonth(QString month)
{
    return Route(Kind::payrollMonth, {Param(std::move(month))});
}

Route Route::rental(QString id, QString focus)
{
    return Route(Kind::rental, {Param(std::move(id)), Param(std::move(focus))});
}

Route Route::rentalForm(QString id)
{
    return Route(Kind::rentalForm, {Param(std::move(id))});
}

Route Route::rentalBuilding(QString id)
{
    return Route(Kind::rentalBuilding, {Param(std::move(id))});
}

Route Route::lcase(QString id, QString tab)
{
    return Route(Kind::lcase, {Param(std::move(id)), Param(std::move(tab))});
}

Route Route::caseForm(QString id)
{
    return Route(Kind::caseForm, {Param(std::move(id))});
}

Route Route::event(QString id, QString tab)
{
    return Route(Kind::event, {Param(std::move(id)), Param(std::move(tab))});
}

Route Route::eventForm(QString id)
{
    return Route(Kind::eventForm, {Param(std::move(id))});
}

Route Route::leadForm(QString id)
{
    return Route(Kind::leadForm, {Param(std::move(id))});
}

Route Route::timeForm(QString id)
{
    return Route(Kind::timeForm, {Param(std::move(id))});
}

Route Route::retainerForm(QString id)
{
    return Route(Kind::retainerForm, {Param(std::move(id))});
}

Route Route::nameForm(QString id)
{
    return Route(Kind::nameForm, {Param(std::move(id))});
}

Route Route::recurringForm(QString id)
{
    return Route(Kind::recurringForm, {Param(std::move(id))});
}

Route Route::docList(QString kind)
{
    return Route(Kind::docList, {Param(std::move(kind))});
}

size_t qHash(const Route &route, size_t seed) noexcept
{
    // The kind is mixed in first: clientView("7") and editor("7") hold equal parameter lists and
    // differ only here.
    seed = qHashMulti(seed, int(route.kind()));
    // Each value is hashed with the seed left by the one before, so the order counts. The last
    // branch takes whatever is neither text nor flag as a qint64: a further alternative in Param
    // needs a branch of its own, since std::get would throw on it and a throw out of a noexcept
    // function ends the program.
    for (const Route::Param &p : route.params()) {
        if (const auto *text = std::get_if<QString>(&p))
            seed = qHashMulti(seed, *text);
        else if (const auto *flag = std::get_if<bool>(&p))
            seed = qHashMulti(seed, *flag);
        else
            seed = qHashMulti(seed, std::get<qint64>(p));
    }
    return seed;
}
