#pragma once

class QFont;
template<typename T> class QList;

// The faces the start's text warm-up draws beside a list's own (TextWarmUp::alsoFor):
// the home's, and those the cases, the clients and the rentals lists draw in besides, so that
// the first of them the user opens draws from glyphs made already.
QList<QFont> startFaces();
