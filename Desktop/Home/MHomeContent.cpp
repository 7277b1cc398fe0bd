#include "Desktop/Home/MHome.h"

#include "Desktop/Components/Kit.h"

#include <QLabel>

// The page's cards made ahead: while the answers are on their way the main
// thread waits, so the cards are made then, and the documents, once they come,
// only fill them.

void MHome::dropContent()
{
    // Placed, the page's content goes with the frame's next one; made ahead and
    // never placed, it is this page's own.
    if (body && !bodyPlaced)
        Kit::dispose(body.data());
    body = nullptr;
    bodyPlaced = false;
}

void MHome::prepareContent()
{
    if (body || m->docs() || m->error())
        return; // made already, or the page shows something else now
    makeContent();
    body->setParent(this);
    body->hide();
    sampleLabel->setText(sampleText()); // laid out once here, the same text when the documents come
    // The upper cards too, with no rows yet: the documents fill them.
    refreshUpperCards(false);
}
