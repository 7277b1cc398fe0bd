#pragma once

class QFont;
template<typename T> class QList;

// The faces the home's page draws in, each at the pixel size and weight it is
// drawn at: given to the start's text warm-up (TextWarmUp::alsoFor), so that the
// first home the user opens draws from glyphs made already.
QList<QFont> homeFaces();
