#pragma once

class QFont;
class QWidget;
template<typename T> class QList;

// The text a list's first frame draws, prepared once per process ahead of it: the
// interface faces' font engines opened (their font files read in), and the Hebrew
// and Latin letters, digits and signs rasterised into each engine's glyph cache,
// so that the first large table the user opens does not pay for them on the main
// thread. Pixels are unchanged: the same engines draw the same glyphs, only earlier.
//
//     TextWarmUp::afterFirstPaint(window); // once the window has painted, at an idle moment
namespace TextWarmUp {

// Draws the letters in every face a list draws in, now (what is done already is not
// done again), and keeps those faces' engines, with their glyphs, for the process.
void run();

// Every face is prepared.
bool done();

// Faces another screen draws in (the home's, a list's own), prepared after the
// lists' by the warm-up still to come; a face already among them is not added again.
void alsoFor(const QList<QFont> &fonts);

// The same once `window` has painted its first frame, one face at each turn of the
// event loop, so that neither the first paint nor any later turn waits long for it.
void afterFirstPaint(QWidget *window);

} // namespace TextWarmUp
