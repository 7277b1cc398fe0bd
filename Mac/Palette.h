#pragma once

#include "Mac/Color.h"

#include <array>

// The one shared palette: 45 named colours, each a light and a dark value (or
// one value for both). Every view reads its colours from W::c() when it paints:
//
//     p.setPen(W::c().ink);                          // primary text
//     p.fillRect(r, selected ? W::c().deskBlue : W::c().deskBgAlt);
//
// Pairs that recur: ink or sub (normal or dimmed text), sub or muted, stroke or
// blue (a field's border without and with focus; danger in error), ok or warn,
// accent or danger, muted or ok, deskBg or deskBgAlt (even or odd table rows),
// deskBlue or deskBlueDim (selection with or without focus), deskFillOn or
// deskFill (chosen or not).
struct Palette
{
    Palette();

    const Color bg; // window and page backgrounds, the shell, the root view
    const Color card; // cards, sheets, toasts, settings pages
    const Color soft; // grey buttons, pills, soft boxes
    const Color raised; // chart labels, hover labels of row actions
    const Color ink; // primary text
    const Color rootInk; // default text colour of the whole window
    const Color sub; // secondary text
    const Color muted; // muted text, hints, placeholders
    const Color icon; // icons in fields, menus and sheet headers
    const Color iconSoft; // icons in list rows
    const Color hairline; // divider lines of sheets and boxes, chart grid lines
    const Color divider; // row divider lines, lines in guide and document cards
    const Color faint; // chart axes, faint marks
    const Color stroke; // borders of fields and buttons
    const Color blue; // primary button fill, border of a focused field
    const Color orange; // second series of client charts
    const Color white; // text and icons on blue fills
    const Color avatar; // business avatars
    const Color accent; // blue text and icons, link buttons
    const Color green; // green text and marks
    const Color check; // green marks, ticks and dots
    const Color navy; // navy text of the sign-in and start screens
    const Color ok; // success text and marks
    const Color warn; // warning text and marks
    const Color danger; // errors, destructive buttons
    const Color hover; // hover fill of rows and bar buttons
    const Color scrim; // dimming behind overlay layers
    const Color wash; // subtle fill of editor cards, pills and chips
    const Color tableBg; // body of simple tables
    const Color tableHead; // header rows of simple tables
    const Color actBtn; // buttons of the row-action bar
    const Color link; // link text
    const Color sampleInk; // text of the sample-data chip
    const Color sampleBg; // fill of the sample-data chip
    const std::array<Color, 4> ageing; // bands of the debt-ageing bars, lightest first
    const Color deskSide; // side navigation background
    const Color deskBar; // top bar, status bar, peek layer, desk panels, tabs
    const Color deskLine; // hairlines between desk areas, table rules
    const Color deskBg; // desk content background, even table rows
    const Color deskBgAlt; // odd table rows
    const Color deskBlue; // selected row of a focused desk table
    const Color deskBlueDim; // selected row of a desk table without focus
    const Color deskFillOn; // chosen desk filter, toggle or menu choice
    const Color deskFill; // desk buttons, search boxes, unchosen filters
    const Color deskTabs; // background of the tab strip
};

namespace W {
// The palette of the process, made on first read (from any thread) and never changed.
const Palette &c();
} // namespace W
