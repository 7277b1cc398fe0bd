/*
 * Centres one spinner in a box that widens with its surroundings.
 */
#include "Desktop/Components/MLoading.h"

#include "Desktop/Components/MSpinner.h"

#include <QVBoxLayout>

namespace {
struct LoadingStyle
{
    int minHeight = 120;
};
const LoadingStyle LOADING;
} // namespace

MLoading::MLoading(QWidget *parent) : QWidget(parent), spin(new MSpinner(MSpinner::Size::Regular, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(LOADING.minHeight);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The alignment keeps the spinner at its own size; without it the layout would stretch it.
    box->addWidget(spin, 0, Qt::AlignCenter);
}
